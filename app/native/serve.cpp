// The serve command: finds the folder, then runs the server module in the foreground until interrupted.
#include "app/native/serve.h"

#include "platform/paths.h"

#include <dlfcn.h>

#include <iostream>

namespace {

using ServeEntry = int (*)(const char* root, int port);
constexpr const char* kServeModule = "loopline_serve.so";

// Beside the executable (the build tree), else in the install prefix's lib/loopline.
void* OpenServeModule(std::string& error) {
    std::error_code ec;
    // Resolves the running executable itself, so a start through a symbolic link still searches
    // beside the real file. For /usr/bin/loopline the candidates are /usr/bin/loopline_serve.so,
    // then /usr/lib/loopline/loopline_serve.so.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    for (const auto& candidate : {self.parent_path() / kServeModule,
                                  self.parent_path().parent_path() / "lib" / "loopline" / kServeModule}) {
        if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        const char* why = dlerror();
        // A module that exists but does not load ends the search with the loader's reason; only an
        // absent one lets the next candidate be tried.
        if (std::filesystem::exists(candidate, ec)) {
            error = why ? why : "cannot load " + candidate.string();
            return nullptr;
        }
    }
    error = std::string(kServeModule) + " is missing beside " + self.string();
    return nullptr;
}

}  // namespace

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
    std::string error;
    void* module = OpenServeModule(error);
    // The name and signature must match the extern "C" function in serve_module.cpp, since the
    // cast hides a mismatch from the compiler.
    auto serve = module ? reinterpret_cast<ServeEntry>(dlsym(module, "LooplineServe")) : nullptr;
    if (!serve) {
        std::cerr << "loopline: serve: " << (module ? "the server module has no entry point" : error) << "\n";
        return 2;
    }
    // Blocks until the server ends; root outlives the call, so the pointer passed stays valid.
    return serve(root.c_str(), options.port);
}
