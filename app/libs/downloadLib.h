#pragma once
// Stands in until the circuit downloads are built: start-up only calls init.
namespace valdoria {

class DownloadLib {
public:
    // Loads the circuit version store; the stand-in has no circuits.
    void init() {}
};

}  // namespace valdoria
