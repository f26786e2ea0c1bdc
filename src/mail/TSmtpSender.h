#pragma once
// Sending one message through an SMTP server with libcurl: always encrypted (STARTTLS on the
// standard port, or implicit TLS for smtps:// and port 465), the server's certificate always
// verified, optional login, the text as a "text/plain" part and every attachment as a part of
// its own ("multipart/mixed").
//
// Nothing is sent before every header has been checked and every attachment read whole, so a
// line break in a header or an attachment that vanished stops the message before the server
// is contacted. The outcome says what went wrong in words for the user; only kSent means the
// server accepted the message.

#include "mail/TEmailAccounts.h"

#include <chrono>
#include <string>
#include <vector>

namespace movra::mail {

struct TSmtpMessage {
    std::string fromName;
    std::string fromAddress; // also the reply-to address
    std::string to, cc, bcc; // address lists as the user typed them (SplitAddresses)
    std::string subject;
    std::string body;                     // UTF-8; line ends of any kind
    std::vector<std::string> attachments; // files, attached under their own names
};

struct TSmtpOptions {
    // Certificates of the authorities to trust, PEM; empty: the system's store.
    std::string caFile;
    std::chrono::seconds connectTimeout{15};
    std::chrono::seconds totalTimeout{180};
};

// Where and how to reach the server of an account's "SMTP Server:" text: "host" (port 25,
// STARTTLS), "host:port" (port 465 implicit TLS, any other STARTTLS), "smtp://host[:port]"
// (STARTTLS) or "smtps://host[:port]" (implicit TLS). Raises EMailError for an empty text, a
// blank or control character, a path or a port out of range.
struct TSmtpServer {
    std::string host;
    int port = 25;
    bool implicitTls = false;
    std::string Url() const;
};
TSmtpServer ParseSmtpServer(const std::string& text);

enum class TSmtpStatus {
    kSent,
    kConnectFailed, // not reached, timed out, no encryption offered, certificate refused
    kLoginRejected, // the server refused the user name or password
    kSendFailed,    // reached and logged in, but the message was not accepted
};

struct TSmtpOutcome {
    TSmtpStatus status = TSmtpStatus::kSendFailed;
    std::string detail; // what went wrong, for the user; empty when sent
};

// Sends `message` through `server`; with `login` the server is asked to log in with
// account.LoginName() and `password`. Raises EMailError (before contacting the server) for a
// header that cannot be sent, no recipient, or an attachment that cannot be read.
TSmtpOutcome SendSmtp(const TSmtpServer& server, bool login, const std::string& userName,
                      const std::string& password, const TSmtpMessage& message,
                      const TSmtpOptions& options = {});

// The headers and parts as they go to the server, for tests of the encoding: a header value
// of other than printable ASCII is encoded (RFC 2047, UTF-8, base64).
std::string EncodeHeaderWord(const std::string& text);

} // namespace movra::mail
