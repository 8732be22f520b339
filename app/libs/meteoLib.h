#pragma once
// Stands in until the weather client is built: the resume event flushes its cache.
namespace valdoria {

class MeteoLib {
public:
    // Drops the cached forecasts; the stand-in counts the flushes, which is all a resume shows.
    void flushCache() { ++cacheFlushes; }

    int cacheFlushes = 0;
};

}  // namespace valdoria
