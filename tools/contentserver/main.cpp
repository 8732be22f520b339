// contentserver: serves a content folder (the content generator's output) over HTTP
// on loopback until it is stopped.
//   contentserver --root DIR [--host 127.0.0.1] [--port N] [--port-file FILE]
// Port 0 (the default) picks a free port; the port in use is printed and, with
// --port-file, written to that file once the server listens, so a script can wait for it.
#include <cstdio>
#include <string>

#include "platform/storage/AtomicFile.h"
#include "tools/contentserver/ContentServer.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: contentserver --root DIR [--host 127.0.0.1] [--port N] [--port-file FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, host = "127.0.0.1", portFile;
    int port = 0;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            if (i + 1 >= argc) return usage();
            std::string value = argv[++i];
            if (arg == "--root") root = value;
            else if (arg == "--host") host = value;
            else if (arg == "--port") port = std::stoi(value);
            else if (arg == "--port-file") portFile = value;
            else return usage();
        }
    } catch (const std::exception&) {
        return usage();
    }
    if (root.empty() || port < 0) return usage();
    valdoria::contentserver::ContentServer server(root);
    std::string error;
    if (!server.start(host, port, &error)) {
        std::fprintf(stderr, "contentserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("contentserver: serving %s at %s\n", root.c_str(), server.baseUrl().c_str());
    std::fflush(stdout);
    if (!portFile.empty() &&
        !platform::writeFileAtomic(portFile, std::to_string(server.port()) + "\n", platform::kOwnerOnlyPerms, &error)) {
        std::fprintf(stderr, "contentserver: cannot write %s: %s\n", portFile.c_str(), error.c_str());
        return 1;
    }
    server.wait();
    return 0;
}
