// The serve command's server, built as a module that `loopline serve` opens: the HTTP library brings TLS
// and compression libraries that every other run of the game would load for nothing.
#include "platform/native/static_server.h"

#include <csignal>
#include <iostream>

#include <pthread.h>

extern "C" __attribute__((visibility("default"))) int LooplineServe(const char* root, int port) {
    // The server's threads inherit the mask, so only the wait below hears Ctrl+C.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        engine::StaticServer::Options serve;
        serve.root = root;
        serve.port = port;
        engine::StaticServer server(serve);
        std::cout << "Serving " << serve.root.string() << " on " << server.origin() << "/ (Ctrl+C stops)"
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
