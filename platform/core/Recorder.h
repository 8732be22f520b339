#pragma once
// Records every call that reaches a stand-in of the outside world (alerts,
// analytics, open-URL, push, social posts...), one JSON object per call, so that
// tests and people can see what the app asked. Optionally mirrored to a file as JSON lines.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Recorder {
public:
    // Each record is {"call": kind, ...fields}.
    void record(const std::string& call, nlohmann::json fields = nlohmann::json::object());
    const std::vector<nlohmann::json>& calls() const { return calls_; }
    std::vector<nlohmann::json> callsOf(const std::string& call) const;
    void clear() { calls_.clear(); }
    // Appends every later record to path, one line each. Returns false when it cannot be opened.
    bool openFile(const std::string& path);

    // Called with each record as it is made, so a test can check what else had
    // (or had not yet) happened at that moment: a file saved, a scene changed.
    std::function<void(const nlohmann::json& entry)> onRecord;

private:
    std::vector<nlohmann::json> calls_;
    std::ofstream file_;
};

}  // namespace platform
