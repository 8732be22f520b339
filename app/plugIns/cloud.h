#pragma once
// Stands in until the backend client is built: start-up only calls init.
namespace valdoria {

class Cloud {
public:
    // Configures the backend client; the stand-in has nothing to configure.
    void init() {}
};

}  // namespace valdoria
