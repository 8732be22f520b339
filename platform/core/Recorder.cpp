/*
 * Keeps each call as a JSON object in memory, after writing it to the file if one is open, and
 * last hands it to the listener.
 */
#include "platform/core/Recorder.h"

namespace platform {

void Recorder::record(const std::string& call, nlohmann::json fields) {
    nlohmann::json entry = nlohmann::json::object();
    entry["call"] = call;
    // Fields that are not an object are dropped.
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items()) entry[k] = v;
    }
    if (file_.is_open()) {
        file_ << entry.dump() << '\n';
        // Flushed per record, so the line has left the stream's buffer before onRecord runs.
        file_.flush();
    }
    if (!onRecord) {
        calls_.push_back(std::move(entry));
        return;
    }
    // The listener gets its own copy: it may record in turn, which moves calls_.
    calls_.push_back(entry);
    onRecord(entry);
}

std::vector<nlohmann::json> Recorder::callsOf(const std::string& call) const {
    std::vector<nlohmann::json> out;
    for (auto& c : calls_) {
        if (c.value("call", "") == call) out.push_back(c);
    }
    return out;
}

bool Recorder::openFile(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::app);
    return file_.is_open();
}

}  // namespace platform
