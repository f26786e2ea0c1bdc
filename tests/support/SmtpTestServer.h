#pragma once
// A real SMTP server on 127.0.0.1 for the e-mail tests: tests/mail/data/smtp_server.py under
// Debian's python3 with python3-aiosmtpd. It makes its own certificates with openssl (an
// authority and a server certificate it signed, and a self-signed one), requires STARTTLS and,
// when a user is given, a login; every message it takes is kept as msg-<n>.eml in its folder.

#include "MovraTestSupport.h"
#include "platform/TProcess.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace movra::test {

// The test's CMakeLists defines MOVRA_SMTP_SERVER_SCRIPT (tests/mail/data/smtp_server.py).

class TSmtpTestServer {
public:
    enum class TCert { kTrusted, kSelfSigned };

    explicit TSmtpTestServer(TCert cert = TCert::kTrusted, std::string user = {},
                             std::string password = {}) {
        std::vector<std::string> args{MOVRA_SMTP_SERVER_SCRIPT,
                                      "--dir",
                                      dir_.Str(),
                                      "--cert",
                                      cert == TCert::kTrusted ? "trusted" : "selfsigned",
                                      "--lifetime",
                                      "240"};
        if (!user.empty())
            args.insert(args.end(), {"--user", user, "--password", password});
        process_.Start("/usr/bin/python3", args);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(dir_.Path() / "port")) {
            if (!process_.Running() || std::chrono::steady_clock::now() > until)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::ifstream(dir_.Path() / "port") >> port_;
    }
    ~TSmtpTestServer() { process_.Terminate(); }

    // 0 when the server did not start.
    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The authority that signed the trusted certificate.
    std::string CaFile() const { return (dir_.Path() / "ca.pem").string(); }
    // The n-th message taken (1-based), whole; empty when there is none.
    std::string Message(int n) const { return Read("msg-" + std::to_string(n) + ".eml"); }
    // What a mail reader makes of it, as JSON: mail_from, rcpt_tos, authenticated,
    // content_type, headers (decoded), text, attachments (their names).
    std::string Envelope(int n) const { return Read("msg-" + std::to_string(n) + ".json"); }
    // The decoded bytes of the n-th message's attachment `name`.
    std::string Attachment(int n, const std::string& name) const {
        return Read("msg-" + std::to_string(n) + ".att-" + name);
    }
    int MessageCount() const {
        int n = 0;
        while (std::filesystem::exists(dir_.Path() / ("msg-" + std::to_string(n + 1) + ".eml")))
            ++n;
        return n;
    }

private:
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_.Path() / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TTempDir dir_{"quintrel-smtp"};
    platform::TProcess process_;
    int port_ = 0;
};

} // namespace movra::test
