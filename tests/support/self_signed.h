// A throw-away self-signed certificate for 127.0.0.1, written as PEM files for a test's HTTPS server.
#pragma once

#include <filesystem>

struct SelfSigned {
    std::filesystem::path certificate;  // also the CA file that trusts it
    std::filesystem::path key;
};

// Writes cert.pem and key.pem into `folder`.
SelfSigned MakeSelfSignedCertificate(const std::filesystem::path& folder);
