/*
 * Builds a circuit folder on disk for tests, as if a package had just been unpacked.
 * SampleCircuit::write() drives it: for each language it makes the stop rows, hands them to
 * writeStopDatabase() and puts the sound and video files beside the database, then draws one set
 * of pictures that both languages share. The column list from stopColumns() ties the table, the
 * insert statement and the row data together. The database has to come first for each language,
 * because writing it also creates the folder the media files go into.
 */
#pragma once
// A small downloaded circuit, as a package unpacks into the documents folder: a
// stop database per language (table `poi`), a striped picture per stop, short WAV
// commentaries and a video file, written by the test itself.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Frame.h"
#include "tests/support/WavFile.h"

namespace test_support {

// One row to store, keyed by column name. A column left out and one set to nullopt both end up as
// NULL, while an empty string stays an empty text. A key that is not in stopColumns() is not
// looked up, so it has no effect.
struct StopSpec {
    std::map<std::string, std::optional<std::string>> columns;  // column -> text (nullopt: NULL)
};

// The columns a stop database holds, in the order of the package's table.
inline const std::vector<std::string>& stopColumns() {
    // The position here is both the column's place in the table and its parameter number in the
    // insert. A new name added here reaches both statements, and rows that do not set it hold
    // NULL.
    static const std::vector<std::string> columns = {
        "id", "uId", "rang", "name", "lat", "lon", "img", "audio", "video", "info", "oHour", "moreInfo",
        "address", "city", "zip", "phone", "email", "web"};
    return columns;
}

inline void writeStopDatabase(const std::filesystem::path& file, const std::vector<StopSpec>& stops) {
    std::filesystem::create_directories(file.parent_path());
    // Starting without the old file lets CREATE TABLE succeed on a second write and keeps earlier
    // rows out.
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string create = "CREATE TABLE poi (";
    std::string insert = "INSERT INTO poi VALUES (";
    for (size_t i = 0; i < stopColumns().size(); ++i) {
        // A value bound as text to a REAL column is converted by SQLite, so the latitude
        // "46.830000" is stored as the number 46.83. The other columns keep their text, ranks
        // included.
        create += (i ? ", " : "") + stopColumns()[i] + (stopColumns()[i] == "lat" || stopColumns()[i] == "lon" ? " REAL" : " TEXT");
        insert += i ? ", ?" : "?";
    }
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    for (const StopSpec& stop : stops) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &st, nullptr);
        for (size_t i = 0; i < stopColumns().size(); ++i) {
            auto it = stop.columns.find(stopColumns()[i]);
            if (it == stop.columns.end() || !it->second) {
                // SQLite numbers parameters from 1, so column 0 goes to parameter 1.
                sqlite3_bind_null(st, static_cast<int>(i + 1));
            } else {
                sqlite3_bind_text(st, static_cast<int>(i + 1), it->second->c_str(), -1, SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    // Each statement is finalized before this point; sqlite3_close refuses to close a connection
    // that still has open ones.
    sqlite3_close(db);
}

// A picture in two tones, so a snapshot shows where it was drawn.
inline void writePicture(const std::filesystem::path& file, int r, int g, int b) {
    std::filesystem::create_directories(file.parent_path());
    platform::Frame f(160, 100);
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            // Integer division makes squares of 20 pixels, 8 across and 5 down. The square at (0,
            // 0) sums to 0 and gets the full colour, (20, 0) sums to 1 and gets half of it, (20,
            // 20) sums to 2 and is full again.
            const bool stripe = (x / 20 + y / 20) % 2 == 0;
            f.setPixel(x, y, platform::premultipliedPixel(stripe ? r : r / 2, stripe ? g : g / 2, stripe ? b : b / 2, 255));
        }
    }
    f.savePng(file.string());
}

// Three stops around a square of the territory's capital, stored with ranks "10", "9"
// and "2" (so the player shows them 2, 9, 10), in both languages.
struct SampleCircuit {
    static constexpr const char* kName = "circuitVieuxPort";
    static constexpr double kLat = 46.8100, kLon = -71.2050;

    // Derives the file names and the uId from id, so they must match the files write() makes: id
    // "1" gives images/1a.png to images/1c.png, audio1.wav and video1.mp4. The uId is the same in
    // both languages, which lets a row be matched across the two databases. The rank stays text:
    // sorted as text the sample ranks would come out 10, 2, 9, so a reader has to compare them as
    // numbers.
    static StopSpec stop(const std::string& id, const std::string& rang, const std::string& name, double lat,
                         double lon, const std::string& lang) {
        StopSpec s;
        s.columns = {{"id", id}, {"uId", "stop-" + id}, {"rang", rang}, {"name", name},
                     {"lat", std::to_string(lat)}, {"lon", std::to_string(lon)},
                     {"img", "images/" + id + "a.png,images/" + id + "b.png,images/" + id + "c.png"},
                     {"audio", "audio" + id + ".wav"}, {"video", "video" + id + ".mp4"},
                     {"info", lang == "fr" ? "Premier paragraphe de " + name + ".\nSecond paragraphe."
                                           : "First paragraph about " + name + ".\nSecond paragraph."},
                     {"oHour", ",,,,,,09:00:0017:00:00"},
                     {"moreInfo", lang == "fr" ? "Accès|-À pied\n-À vélo" : "Access|-On foot\n-By bike"},
                     {"address", "12 rue du Port"}, {"city", "Brumeval"}, {"zip", ""},
                     {"phone", "418-555-0100"}, {"email", "info@example.org"}, {"web", "https://example.org"}};
        return s;
    }

    // Writes the package into documents/folder, each commentary audioSeconds long.
    static void write(const std::filesystem::path& documents, const std::string& folder = kName,
                      double audioSeconds = 200) {
        const std::filesystem::path root = documents / folder;
        for (const char* lang : {"fr", "en"}) {
            const bool fr = std::string(lang) == "fr";
            writeStopDatabase(root / lang / "poi.db",
                              {stop("1", "10", fr ? "Phare du Cap" : "Cape Lighthouse", kLat + 0.02, kLon, lang),
                               stop("2", "9", fr ? "Halles Marchandes" : "Market Halls", kLat + 0.001, kLon + 0.001, lang),
                               stop("3", "2", fr ? "Place d'Armes" : "Parade Square", kLat, kLon + 0.01, lang)});
            for (const char* id : {"1", "2", "3"}) {
                // The low sample rate keeps long files small: 200 seconds at 1000 samples of 2
                // bytes is 400,000 bytes of sound.
                writeWav(root / lang / (std::string("audio") + id + ".wav"), audioSeconds, 1000);
                // The file holds just the word "video": enough to be found on disk, but not to be
                // played.
                std::ofstream(root / lang / (std::string("video") + id + ".mp4")) << "video";
            }
        }
        int shade = 0;
        for (const char* id : {"1", "2", "3"}) {
            for (const char* part : {"a", "b", "c"}) {
                // Red repeats every 3 pictures and blue every 4, so the nine pictures all differ.
                // Picture 2b has shade 4, which gives red 60 + 60 * 1 = 120 and blue 200 - 50 * 0
                // = 200.
                writePicture(root / "images" / (std::string(id) + part + ".png"), 60 + 60 * (shade % 3), 120,
                             200 - 50 * (shade % 4));
                ++shade;
            }
        }
    }
};

}  // namespace test_support
