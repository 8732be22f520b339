#pragma once
// Stands in until the analytics module is built: the calls start-up and the push
// handling make, each sent to the analytics service only when gMainParams.doFlurry
// was set when the module started.
#include <string>

namespace valdoria {

class Guide;

class Statistics {
public:
    explicit Statistics(Guide& guide) : guide_(guide) {}

    // Reads doFlurry once and opens the analytics session with the build's key.
    void init();
    // On suspend: the time spent in the app since it started or resumed.
    void logSessionTime();
    // On resume ("resume").
    void startApp(const std::string& type);
    // An item opened from outside the app's screens (a push notification).
    void performActionOnItem(const std::string& ref, const std::string& itemId);

private:
    Guide& guide_;
    bool sending_ = false;
    double sessionStartMs_ = 0;
};

}  // namespace valdoria
