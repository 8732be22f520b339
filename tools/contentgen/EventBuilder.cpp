// The events of events.db, spread over the year around the generation date, with a
// few set on fixed days around it so that every date window finds something.
#include "tools/contentgen/BuildHelpers.h"
#include "tools/contentgen/CivilDate.h"
#include "tools/contentgen/Codes.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Names.h"

namespace valdoria::contentgen {

namespace {

constexpr int kFirstEventId = 500001;
constexpr int kEventsAtScaleOne = 600;
// First days fall from about two months before the date to eleven months after it,
// so each month window of the coming year holds events.
constexpr int kEarliestStart = -75;
constexpr int kLatestStart = 330;

// Begin and end offsets in days from the generation date for the first events.
struct AnchoredSpan {
    int begin, end;
};
const AnchoredSpan kAnchored[] = {{-3, 4}, {-10, 0}, {0, 0}, {0, 2}, {1, 3}, {-30, 30}, {2, 9}, {5, 6}, {-1, 1}};

int duration(Random& rng) {
    double kind = rng.unit();
    if (kind < 0.4) return 0;
    if (kind < 0.7) return rng.between(1, 3);
    if (kind < 0.9) return rng.between(6, 20);
    return rng.between(30, 120);
}

}  // namespace

void buildEvents(World& world, const Territory& territory, const WorldOptions& options) {
    Random rng = Random(options.seed).fork("events");
    const CivilDate date = *CivilDate::parse(options.date);
    const LabelCodes& labels = labelCodes();
    CodeCycler codes(eventCodes()), reservations(labels.reservations), payments(labels.payments),
        services(labels.services), mobility(labels.mobility);
    int count = kEventsAtScaleOne * options.scale;
    int anchored = static_cast<int>(std::size(kAnchored));
    for (int i = 0; i < count; ++i) {
        Item e;
        e.id = std::to_string(kFirstEventId + i);
        const std::string code = codes.next(rng);
        e.eCat = code;
        if (rng.chance(0.3)) {
            const std::string& second = rng.pick(eventCodes());
            if (second != code) e.eCat += "," + second;
        }
        const City& city = pickCity(territory, rng);
        e.city = city.name;
        e.regId = city.regionId;
        e.position = nearCity(city, territory, rng);
        e.name = Names::event(code, city.name, rng);
        int begin = 0, end = 0;
        if (i < anchored) {
            begin = kAnchored[i].begin;
            end = kAnchored[i].end;
        } else {
            begin = rng.between(kEarliestStart, kLatestStart);
            end = begin + duration(rng);
        }
        e.bDate = date.plusDays(begin).text();
        e.eDate = date.plusDays(end).text();
        e.place = Names::venue(rng);
        e.address = Names::streetAddress(rng);
        e.zip = postalCode(rng);
        e.info = Texts::eventInfo(e.name, city.name, rng);
        if (rng.chance(0.8)) {
            e.img = options.baseUrl + "/" + kPicturesFolder + "/" + itemPictureName('k', rng.between(1, kPicturesPerTheme));
        }
        if (rng.chance(0.5)) e.resType = reservations.list(rng, rng.between(1, 3));
        if (rng.chance(0.4)) e.paiment = payments.list(rng, rng.between(1, 3));
        if (rng.chance(0.3)) e.service = services.list(rng, rng.between(1, 3));
        if (rng.chance(0.2)) e.rMob = mobility.list(rng, 1);
        std::string slug = Names::slug(e.name);
        if (rng.chance(0.7)) e.phone = phoneNumber(rng);
        if (rng.chance(0.5)) e.email = mailAddress(slug);
        if (rng.chance(0.8)) e.web = webAddress(slug);
        world.events.push_back(std::move(e));
    }
}

}  // namespace valdoria::contentgen
