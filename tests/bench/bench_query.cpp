// The content queries at scale 20 (data.db about 40 MB), through the guide's query
// module with its index and without it (plain SQL over the content file, as before
// the index), beside the same indexed SQL (the lists' columns) run in the sqlite3 shell in the same run.
// The shell's figure is the time per query of a script that runs it many times, less
// the time of the same shell on an empty script (its start). Reported per query:
// Google Benchmark's time per call; "rows" the rows it returns. Around me's first page
// is read before the rest of its list, by a box growing from the point.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/database/contentFields.h"
#include "app/database/contentIndex.h"
#include "app/database/query.h"
#include "app/database/updateApp.h"
#include "app/libs/gpsLib.h"
#include "app/libs/propertyMgr.h"
#include "platform/host/System.h"
#include "platform/storage/Zip.h"
#include "tools/contentgen/ContentLayout.h"
#include "tools/contentgen/Generator.h"

namespace {

namespace fs = std::filesystem;
constexpr double kCentreLat = 45.9973606, kCentreLon = -73.2766034;  // the territory's centre

struct Content {
    fs::path root;
    std::unique_ptr<platform::System> sys;
    std::unique_ptr<valdoria::PropertyMgr> appProps;
    std::unique_ptr<valdoria::GpsLib> gps;
    std::unique_ptr<valdoria::Query> query;
    ~Content() {
        query.reset();
        gps.reset();
        appProps.reset();
        sys.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path documents() const { return sys->folders().documents; }
};

// Made in place once: a copy would remove the folder when it goes.
void make(Content& made) {
        std::string pattern = (fs::temp_directory_path() / "valdoria-bench-query-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        made.root = pattern;
        valdoria::contentgen::GeneratorOptions options;
        options.territoryFile = fs::path(VALDORIA_SOURCE_DIR) / "data/territory.json";
        options.outDir = made.root / "server";
        options.seed = 20260615;
        options.date = "2026-06-15";
        options.scale = 20;
        std::string error;
        if (!valdoria::contentgen::generateContent(options, nullptr, &error)) throw std::runtime_error(error);
        platform::SystemConfig config;
        config.dataRoot = made.root / "data";
        config.resourceDir = made.root / "resources";
        made.sys = std::make_unique<platform::System>(std::move(config), std::make_unique<platform::RealClock>());
        const fs::path docs = made.sys->folders().documents;
        for (const auto& name : valdoria::UpdateApp::dbTable) {
            fs::path zip = options.outDir / valdoria::contentgen::kPackagesFolder / "fr" / (name + ".zip");
            if (!platform::Zip::unpackInto(zip, docs, platform::ZipProgressFn{}, &error)) throw std::runtime_error(error);
        }
        for (const char* file : {"data.db", "events.db"}) {
            fs::path index = valdoria::contentIndex::indexPathFor(docs, file);
            fs::create_directories(index.parent_path());
            if (!valdoria::contentIndex::build(docs / file, index, {}, &error)) throw std::runtime_error(error);
        }
        made.appProps = valdoria::initNewPropertyMgr(made.sys->folders(), "appSettings.params");
        made.gps = std::make_unique<valdoria::GpsLib>(*made.sys);
        made.query = std::make_unique<valdoria::Query>(
            valdoria::QueryContext{made.sys->folders(), *made.appProps, *made.gps, made.sys->clock()});
}

Content& content() {
    static Content c;
    static const bool made = (make(c), true);
    (void)made;
    return c;
}

valdoria::ThematicQuery theme(double km) {
    valdoria::ThematicQuery q;
    q.eType = "n";
    q.latCenter = kCentreLat;
    q.lonCenter = kCentreLon;
    q.rayon = km;
    return q;
}

// A name the content has, typed letter by letter from its third.
std::string typedName() { return "saint-a"; }

template <class Run>
void measure(benchmark::State& state, bool indexed, Run run) {
    Content& c = content();
    c.query->useContentIndexes(indexed);
    size_t rows = 0;
    for (auto _ : state) rows = run(*c.query);
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_Theme100km(benchmark::State& s) {
    measure(s, s.range(0), [](valdoria::Query& q) { return q.queryThematic(theme(100)).rows.size(); });
}
void BM_Theme10km(benchmark::State& s) {
    measure(s, s.range(0), [](valdoria::Query& q) { return q.queryThematic(theme(10)).rows.size(); });
}
void BM_AroundMe25km(benchmark::State& s) {
    measure(s, s.range(0), [](valdoria::Query& q) {
        auto r = q.queryAllAroundMe(kCentreLat, kCentreLon, 25, "today");
        return r.places.size() + r.events.size();
    });
}
// The first page of around me's first tab (sport and nature) at 25 km: the list's first
// 49 rows, nearest first, before the rest is read.
void BM_AroundMe25kmFirstPage(benchmark::State& s) {
    measure(s, s.range(0), [](valdoria::Query& q) {
        return q.queryAroundMeFirstPage(kCentreLat, kCentreLon, 25, "today", false, "n", 49).rows.size();
    });
}
void BM_NameSearch(benchmark::State& s) {
    measure(s, s.range(0), [](valdoria::Query& q) { return q.querySearchPoi(typedName(), "all").size(); });
}
// The first page of the name search, nearest the user first, before the rest is read
// (with the index alone: without it there is no page).
void BM_NameSearchFirstPage(benchmark::State& s) {
    content().gps->curLat = kCentreLat;
    content().gps->curLon = kCentreLon;
    measure(s, true, [](valdoria::Query& q) {
        auto page = q.querySearchPoiFirstPage(typedName(), "all", 49);
        if (!page) throw std::runtime_error("no first page");
        return page->rows.size();
    });
}
// One keystroke of a name search: the search for each prefix from three letters on, averaged.
void BM_NameKeystroke(benchmark::State& s) {
    const std::string name = typedName();
    measure(s, s.range(0), [&](valdoria::Query& q) {
        size_t rows = 0;
        for (size_t n = 3; n <= name.size(); ++n) rows = q.querySearchPoi(name.substr(0, n), "all").size();
        return rows;
    });
    s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations() * (name.size() - 2)));
}
BENCHMARK(BM_Theme100km)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Theme10km)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AroundMe25km)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AroundMe25kmFirstPage)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearch)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearchFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameKeystroke)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sqlite3 shell running the same indexed SQL: milliseconds per query.
double shellMs(const std::string& sql, int repeats) {
    Content& c = content();
    const fs::path script = c.root / "script.sql", empty = c.root / "empty.sql";
    {
        std::ofstream out(script);
        out << "ATTACH '" << valdoria::contentIndex::indexPathFor(c.documents(), "data.db").string() << "' AS contentIndex;\n";
        out << ".output /dev/null\n";
        for (int i = 0; i < repeats; ++i) out << sql << ";\n";
        std::ofstream(empty) << "ATTACH '" << valdoria::contentIndex::indexPathFor(c.documents(), "data.db").string()
                             << "' AS contentIndex;\n";
    }
    auto run = [&](const fs::path& file) {
        const std::string command = "sqlite3 -readonly '" + (c.documents() / "data.db").string() + "' < '" + file.string() + "' > /dev/null";
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) throw std::runtime_error("sqlite3 failed");
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    return (run(script) - run(empty)) / repeats;
}

std::string boxSql(double km) {
    valdoria::BoundingBox b = valdoria::GpsLib::gpsGetBoundingBox(kCentreLat, kCentreLon, km);
    const double m = valdoria::contentIndex::kBoxMargin;
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "rowid IN (SELECT id FROM contentIndex.\"box_poi\" WHERE latMax >= %.9f AND latMin <= %.9f AND lonMax >= %.9f "
                  "AND lonMin <= %.9f) AND lat >= %.9f AND lat <= %.9f AND lon >= %.9f AND lon <= %.9f",
                  b.latMin - m, b.latMax + m, b.lonMin - m, b.lonMax + m, b.latMin, b.latMax, b.lonMin, b.lonMax);
    return buf;
}

// The plain box of the conditions, which a box holding much of the table reads the table through with.
std::string plainBoxSql(double km) {
    valdoria::BoundingBox b = valdoria::GpsLib::gpsGetBoundingBox(kCentreLat, kCentreLon, km);
    char buf[512];
    std::snprintf(buf, sizeof buf, "lat >= %.9f AND lat <= %.9f AND lon >= %.9f AND lon <= %.9f", b.latMin, b.latMax,
                  b.lonMin, b.lonMax);
    return buf;
}

// The columns the lists read, as the query module selects them.
std::string listColumns() {
    std::string list;
    for (const auto& field : valdoria::contentFields::poiList()) list += (list.empty() ? "\"" : ", \"") + std::string(field.column) + "\"";
    return list;
}

void BM_ShellSameSql(benchmark::State& state) {
    const std::string select = "SELECT " + listColumns() + " FROM \"poi\"";
    // The 100 km box holds most of the table: the module reads it through.
    const std::string theme100 = select + " NOT INDEXED WHERE " + plainBoxSql(100) + " AND eType LIKE '%n%' ESCAPE '\\'";
    const std::string theme10 = select + " WHERE " + boxSql(10) + " AND eType LIKE '%n%' ESCAPE '\\'";
    const std::string around = select + " WHERE " + boxSql(25);
    const std::string name = select + " WHERE rowid IN (SELECT rowid FROM contentIndex.\"name_poi\" WHERE "
                             "\"name_poi\" MATCH '\"" + typedName() + "\"') AND stripName LIKE '%" + typedName() + "%' ESCAPE '\\'";
    // The same page as SQL alone gives it: the box's rows of the letter, nearest first by a
    // flat distance (the same order at this size), the first 49.
    char order[256];
    std::snprintf(order, sizeof order, " ORDER BY (lat - %.9f) * (lat - %.9f) + (lon - %.9f) * (lon - %.9f) * %.9f LIMIT 49",
                  kCentreLat, kCentreLat, kCentreLon, kCentreLon, std::pow(std::cos(kCentreLat * valdoria::GpsLib::kPi / 180), 2));
    // As the module reads it: from the index's copy of the list's columns, the bands of the box.
    const valdoria::BoundingBox b25 = valdoria::GpsLib::gpsGetBoundingBox(kCentreLat, kCentreLon, 25);
    char bands[512];
    std::snprintf(bands, sizeof bands,
                  " WHERE nearBand IN (WITH RECURSIVE bands(b) AS (SELECT %lld UNION ALL SELECT b + 1 FROM bands WHERE b < %lld) "
                  "SELECT b FROM bands) AND ",
                  static_cast<long long>(valdoria::contentIndex::bandOf(b25.latMin)),
                  static_cast<long long>(valdoria::contentIndex::bandOf(b25.latMax)));
    // The name search's first page as SQL alone gives it: the name's rows nearest first.
    const std::string namePage = name + order;
    const std::string aroundPage = "SELECT nearRowid, " + listColumns() + " FROM contentIndex.\"near_poi\"" + bands +
                                   plainBoxSql(25) + " AND instr(eCat, 'n') > 0" + order;
    for (auto _ : state) {
        state.counters["aroundMe25km_firstPage_ms"] = shellMs(aroundPage, 20);
        state.counters["theme100km_ms"] = shellMs(theme100, 10);
        state.counters["theme10km_ms"] = shellMs(theme10, 50);
        state.counters["aroundMe25km_places_ms"] = shellMs(around, 20);
        state.counters["name_ms"] = shellMs(name, 50);
        state.counters["name_firstPage_ms"] = shellMs(namePage, 50);
    }
}
BENCHMARK(BM_ShellSameSql)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
