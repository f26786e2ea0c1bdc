#include "mail/TSmtpSender.h"

#include "mail/CurlLibrary.h"
#include "mail/MailRules.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace movra::mail {

namespace {

// Only made once Curl() has opened the library.
struct TCurlDeleter {
    void operator()(CURL* c) const { Curl()->easy_cleanup(c); }
    void operator()(curl_mime* m) const { Curl()->mime_free(m); }
    void operator()(curl_slist* l) const { Curl()->slist_free_all(l); }
};
template <typename T> using TCurlPtr = std::unique_ptr<T, TCurlDeleter>;

bool IsPrintableAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7F;
    });
}

std::string Base64(std::string_view in) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(in[i]) << 16 |
                           static_cast<unsigned char>(in[i + 1]) << 8 |
                           static_cast<unsigned char>(in[i + 2]);
        for (int s : {18, 12, 6, 0})
            out += kAlphabet[(v >> s) & 63];
    }
    if (i < in.size()) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        if (i + 1 < in.size())
            v |= static_cast<unsigned char>(in[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < in.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// "Mon, 04 Jan 2027 09:40:00 +0000", whatever the locale.
std::string DateHeader() {
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[t.tm_wday % 7],
                  t.tm_mday, kMonths[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min,
                  t.tm_sec);
    return buf;
}

std::string MessageId(const std::string& fromAddress) {
    static std::atomic<unsigned> counter{0};
    const auto at = fromAddress.find('@');
    const std::string domain = at == std::string::npos ? "localhost" : fromAddress.substr(at + 1);
    return "<" + std::to_string(std::time(nullptr)) + "." + std::to_string(getpid()) + "." +
           std::to_string(++counter) + ".quintrel@" + domain + ">";
}

std::string CrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string ReadWhole(const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec))
        throw EMailError("The attachment " + fileName + " no longer exists.");
    std::ifstream in(fileName, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        throw EMailError("The attachment " + fileName + " could not be read.");
    return bytes;
}

const char* ContentType(const std::string& fileName) {
    std::string ext = std::filesystem::path(fileName).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".pdf")
        return "application/pdf";
    if (ext == ".txt" || ext == ".log")
        return "text/plain";
    if (ext == ".zip")
        return "application/zip";
    return "application/octet-stream";
}

std::string JoinAddresses(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& a : list)
        out += (out.empty() ? "" : ", ") + a;
    return out;
}

void Append(TCurlPtr<curl_slist>& list, const std::string& line) {
    curl_slist* next = Curl()->slist_append(list.get(), line.c_str());
    if (!next)
        throw std::bad_alloc();
    list.release();
    list.reset(next);
}

} // namespace

std::string EncodeHeaderWord(const std::string& text) {
    return IsPrintableAscii(text) ? text : "=?UTF-8?B?" + Base64(text) + "?=";
}

std::string TSmtpServer::Url() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return std::string(implicitTls ? "smtps://" : "smtp://") + (ipv6 ? "[" + host + "]" : host) +
           ":" + std::to_string(port);
}

TSmtpServer ParseSmtpServer(const std::string& textIn) {
    CheckHeaderText("SMTP Server", textIn);
    std::string text = textIn;
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    TSmtpServer s;
    bool schemeGiven = false;
    for (const auto& [scheme, tls] : {std::pair{"smtps://", true}, std::pair{"smtp://", false}}) {
        if (text.rfind(scheme, 0) == 0) {
            text.erase(0, std::string_view(scheme).size());
            s.implicitTls = tls;
            schemeGiven = true;
            break;
        }
    }
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    const auto bad = [&] {
        return EMailError("The SMTP server \"" + textIn +
                          "\" is not a server name (expected a name such as mail.example.com, "
                          "with \":port\" when the port is not 25).");
    };
    if (text.empty() || text.find_first_of(" /\\@?#") != std::string::npos)
        throw bad();
    std::string host = text;
    std::string port;
    if (text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos)
            throw bad();
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':')
                throw bad();
            port = text.substr(close + 2);
        }
    } else if (const auto colon = text.find(':'); colon != std::string::npos) {
        if (text.find(':', colon + 1) != std::string::npos)
            throw bad();
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (host.empty())
        throw bad();
    s.host = host;
    if (!port.empty() || text.back() == ':') {
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw bad();
        s.port = std::stoi(port);
        if (s.port < 1 || s.port > 65535)
            throw bad();
        if (!schemeGiven && s.port == 465)
            s.implicitTls = true;
    } else if (s.implicitTls) {
        s.port = 465;
    }
    return s;
}

TSmtpOutcome SendSmtp(const TSmtpServer& server, bool login, const std::string& userName,
                      const std::string& password, const TSmtpMessage& m,
                      const TSmtpOptions& options) {
    // Everything that can be refused is refused before the server hears of the message.
    CheckHeaderText("sender's name", m.fromName);
    CheckHeaderText("Subject", m.subject);
    const auto from = SplitAddresses("From", m.fromAddress);
    if (from.size() != 1)
        throw EMailError("The account needs exactly one e-mail address to send from.");
    const auto to = SplitAddresses("To", m.to);
    const auto cc = SplitAddresses("CC", m.cc);
    const auto bcc = SplitAddresses("BCC", m.bcc);
    if (to.empty() && cc.empty() && bcc.empty())
        throw EMailError("Please enter a valid recipient E-Mail address");
    if (login) {
        CheckHeaderText("SMTP User Name", userName);
        CheckHeaderText("SMTP Password", password);
    }
    std::vector<std::pair<std::string, std::string>> files; // name, bytes
    for (const auto& f : m.attachments)
        files.emplace_back(std::filesystem::path(f).filename().string(), ReadWhole(f));

    const TCurlApi* api = Curl();
    if (api == nullptr)
        return {TSmtpStatus::kConnectFailed, CurlLoadError()};
    TCurlPtr<CURL> curl(api->easy_init());
    if (!curl)
        return {TSmtpStatus::kConnectFailed, "The e-mail connection could not be set up."};
    CURL* c = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    const std::string url = server.Url();
    api->easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    api->easy_setopt(c, CURLOPT_URL, url.c_str());
    api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    api->easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    api->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty())
        api->easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
    api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeout.count()));
    api->easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(options.totalTimeout.count()));
    if (login) {
        api->easy_setopt(c, CURLOPT_USERNAME, userName.c_str());
        api->easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    const std::string mailFrom = "<" + from.front() + ">";
    api->easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    TCurlPtr<curl_slist> rcpt;
    for (const auto* list : {&to, &cc, &bcc})
        for (const auto& a : *list)
            Append(rcpt, "<" + a + ">");
    api->easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    TCurlPtr<curl_slist> headers;
    Append(headers, "Date: " + DateHeader());
    const std::string name = m.fromName.empty()             ? std::string()
                             : IsPrintableAscii(m.fromName) ? "\"" + m.fromName + "\" "
                                                            : EncodeHeaderWord(m.fromName) + " ";
    Append(headers, "From: " + name + "<" + from.front() + ">");
    Append(headers, "Reply-To: <" + from.front() + ">");
    if (!to.empty())
        Append(headers, "To: " + JoinAddresses(to));
    if (!cc.empty())
        Append(headers, "Cc: " + JoinAddresses(cc));
    Append(headers, "Subject: " + EncodeHeaderWord(m.subject));
    Append(headers, "Message-ID: " + MessageId(from.front()));
    api->easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    TCurlPtr<curl_mime> mime(api->mime_init(c));
    const std::string body = CrLf(m.body);
    curl_mimepart* text = api->mime_addpart(mime.get());
    api->mime_data(text, body.data(), body.size());
    api->mime_type(text, "text/plain; charset=UTF-8");
    api->mime_encoder(text, "quoted-printable");
    for (const auto& [fileName, bytes] : files) {
        curl_mimepart* part = api->mime_addpart(mime.get());
        api->mime_data(part, bytes.data(), bytes.size());
        api->mime_filename(part, fileName.c_str());
        api->mime_type(part, ContentType(fileName));
        api->mime_encoder(part, "base64");
    }
    api->easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode rc = api->easy_perform(c);
    if (rc == CURLE_OK)
        return {TSmtpStatus::kSent, {}};
    const std::string where = server.host + ":" + std::to_string(server.port);
    const std::string why = error[0] ? error : api->easy_strerror(rc);
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return {TSmtpStatus::kConnectFailed,
                "The SMTP server \"" + server.host + "\" could not be found."};
    case CURLE_COULDNT_CONNECT:
        return {TSmtpStatus::kConnectFailed,
                "The SMTP server " + where + " could not be reached: " + why};
    case CURLE_USE_SSL_FAILED:
        return {TSmtpStatus::kConnectFailed,
                "The SMTP server " + where +
                    " does not offer an encrypted connection (STARTTLS); e-mail is only sent "
                    "encrypted."};
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ISSUER_ERROR:
        return {TSmtpStatus::kConnectFailed,
                "The SMTP server " + where +
                    " could not be trusted: its certificate could not be verified (" + why + ")."};
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        api->easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0)
            return {TSmtpStatus::kConnectFailed,
                    "The SMTP server " + where + " did not answer in time."};
        return {TSmtpStatus::kSendFailed,
                "The SMTP server " + where + " stopped answering; the message was not sent."};
    }
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return {TSmtpStatus::kLoginRejected, "The SMTP server refused the login: " + why};
    default:
        return {TSmtpStatus::kSendFailed,
                "The SMTP server " + where + " did not take the message: " + why};
    }
}

} // namespace movra::mail
