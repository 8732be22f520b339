#pragma once
// A system library opened by its soname the first time something needs it. A process
// that never makes a transfer or reads an unusual picture then never pays for loading
// the library and everything it depends on, which is most of a start's loading time.
#include <string>

namespace platform {

class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Why the library or one of its functions could not be found; empty when all were.
    const std::string& error() const { return error_; }

    // Points fn at the library's function of that name (searched in the library and in
    // what it depends on); on failure leaves it null and records the reason.
    template <class Fn>
    bool bind(Fn*& fn, const char* name) {
        fn = reinterpret_cast<Fn*>(address(name));
        return fn != nullptr;
    }

private:
    void* address(const char* name);

    void* handle_ = nullptr;
    std::string soname_;
    std::string error_;
};

}  // namespace platform
