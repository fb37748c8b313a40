// The serve command: a StaticServer in the foreground until interrupted.
#include "app/native/serve.h"

#include "platform/native/static_server.h"
#include "platform/paths.h"

#include <csignal>
#include <iostream>

#include <pthread.h>

int RunServe(const CommandLine& options) {
    std::filesystem::path root;
    if (options.serveRoot) {
        root = *options.serveRoot;
    } else if (auto data = engine::Paths::FindDataFolder()) {
        root = *data / "serve";
    } else {
        std::cerr << "loopline: no data folder found; give the folder to serve with --root\n";
        return 2;
    }
    // The server's threads inherit the mask, so only the wait below hears Ctrl+C.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        engine::StaticServer::Options serve;
        serve.root = root;
        serve.port = options.port;
        engine::StaticServer server(serve);
        std::cout << "Serving " << root.string() << " on " << server.origin() << "/ (Ctrl+C stops)"
                  << std::endl;
        int signal = 0;
        sigwait(&stop, &signal);
        server.Stop();
    } catch (const std::runtime_error& error) {
        std::cerr << "loopline: serve: " << error.what() << "\n";
        return 2;
    }
    return 0;
}
