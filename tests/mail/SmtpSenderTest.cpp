/*
 * Drives the SMTP sender against a local test server and reads back what that server received. A
 * test builds a message with Message(), turns the server's address into a target with
 * ParseSmtpServer and passes both to SendSmtp. Trouble with the connection or the login comes back
 * as a status with a detail text, while a message that may not be sent at all throws EMailError.
 * The fixture supplies the PDF to attach; the last test uses bare sockets instead, to play hosts
 * that stay silent or refuse.
 */
#include "MovraTestSupport.h"
#include "SmtpTestServer.h"
#include "mail/MailRules.h"
#include "mail/TSmtpSender.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace movra::mail {
namespace {

using movra::test::TSmtpTestServer;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The base message that tests send as it is or change first. It covers the awkward cases in one
// go: non-ASCII text in name and subject, two recipients in one field, a blind copy, and a body
// line holding a single dot, which in SMTP would end the message if it were sent unescaped.
TSmtpMessage Message(const std::vector<std::string>& files) {
    TSmtpMessage m;
    m.fromName = "Ann Ødegård";
    m.fromAddress = "ann@corp.example";
    m.to = "boss@corp.example; Carl <carl@corp.example>";
    m.cc = "cc@corp.example";
    m.bcc = "hidden@corp.example";
    m.subject = "Salaries By Experience/Size — 2027";
    m.body = "Figures attached.\n.\nA line that is a dot stays in.\n";
    m.attachments = files;
    return m;
}

TEST(SmtpSender, ServerTextsGiveHostPortAndEncryption) {
    struct TCase {
        const char* text;
        const char* url;
    } cases[] = {
        {"mail.example", "smtp://mail.example:25"},
        {" mail.example:587 ", "smtp://mail.example:587"},
        {"mail.example:465", "smtps://mail.example:465"},
        {"smtps://mail.example", "smtps://mail.example:465"},
        {"smtp://mail.example:465", "smtp://mail.example:465"},
        {"[::1]:2525", "smtp://[::1]:2525"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseSmtpServer(c.text).Url(), c.url);
    }
    // Spaces around a server text are accepted above, but a trailing line break is refused here.
    // Ports must be numbers from 1 to 65535, so 0 and 99999 both fail.
    for (const char* bad : {"", "mail.example:0", "mail.example:99999", "mail.example:x",
                            "http://x/y", "a b", "mail.example\r\n", "user@mail.example"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseSmtpServer(bad), EMailError);
    }
}

// Googletest builds a new fixture for each test, so every test gets its own folder and PDF.
class SmtpSenderServer : public ::testing::Test {
protected:
    void SetUp() override {
        pdf_ = dir_.Str() + "/ZuIndividualProfile.pdf";
        // Bytes of every value, so that a text encoding of the part would show.
        std::string bytes = "%PDF-1.4\n";
        // 7919 is odd, so any 256 steps in a row yield each byte value once: 0, 239, 222 and so
        // on. With the nine header bytes the file has 70,009 bytes.
        for (int i = 0; i < 70'000; ++i)
            bytes += static_cast<char>((i * 7919) % 256);
        dir_.Write("ZuIndividualProfile.pdf", bytes);
        pdfBytes_ = bytes;
    }
    movra::test::TTempDir dir_;
    std::string pdf_;
    std::string pdfBytes_;
};

TEST_F(SmtpSenderServer, SendsHeadersTextAndAttachmentOverVerifiedTls) {
    TSmtpTestServer server(TSmtpTestServer::TCert::kTrusted, "ann", "pa55 word");
    ASSERT_NE(server.Port(), 0) << "the test SMTP server did not start";
    // The test server's certificate is vouched for only by its own authority, so that CA file has
    // to be passed in for the check to succeed.
    const auto out = SendSmtp(ParseSmtpServer(server.Address()), true, "ann", "pa55 word",
                              Message({pdf_}), {server.CaFile()});
    // Stops here on failure, because the checks below read message 1, which exists only if the
    // send worked.
    ASSERT_EQ(out.status, TSmtpStatus::kSent) << out.detail;
    ASSERT_EQ(server.MessageCount(), 1);
    const std::string info = server.Envelope(1);
    EXPECT_TRUE(Has(info, "\"authenticated\": true")) << info;
    EXPECT_TRUE(Has(info, "\"mail_from\": \"ann@corp.example\"")) << info;
    // The envelope must name every recipient from To, Cc and Bcc, with Carl's display name
    // stripped.
    for (const char* r :
         {"boss@corp.example", "carl@corp.example", "cc@corp.example", "hidden@corp.example"})
        EXPECT_TRUE(Has(info, std::string("\"") + r + "\"")) << r;
    EXPECT_TRUE(Has(info, "\"content_type\": \"multipart/mixed\"")) << info;
    EXPECT_TRUE(Has(info, "\"Subject\": \"Salaries By Experience/Size — 2027\"")) << info;
    EXPECT_TRUE(Has(info, "\"From\": \"Ann Ødegård <ann@corp.example>\"")) << info;
    EXPECT_TRUE(Has(info, "\"Reply-To\": \"ann@corp.example\"")) << info;
    EXPECT_TRUE(Has(info, "\"Cc\": \"cc@corp.example\"")) << info;
    // The envelope is JSON text, so its line ends appear as the characters \r\n. The lone dot must
    // arrive as a line of its own, with the text after it intact.
    EXPECT_TRUE(Has(info, "\"text\": \"Figures attached.\\r\\n.\\r\\nA line that is a dot"))
        << info;
    // The blind copy reached the server in the envelope only.
    EXPECT_FALSE(Has(server.Message(1), "hidden@corp.example"));
    EXPECT_EQ(server.Attachment(1, "ZuIndividualProfile.pdf"), pdfBytes_);
}

TEST_F(SmtpSenderServer, RefusesASelfSignedCertificateAndSendsNothing) {
    TSmtpTestServer server(TSmtpTestServer::TCert::kSelfSigned);
    ASSERT_NE(server.Port(), 0);
    // The authority given does not vouch for the self-signed certificate; neither does the
    // system's store (the default).
    for (const std::string& ca : {std::string(), server.CaFile()}) {
        SCOPED_TRACE(ca);
        const auto out =
            SendSmtp(ParseSmtpServer(server.Address()), false, {}, {}, Message({pdf_}), {ca});
        // A certificate that fails the check counts as a failed connection; the detail text is
        // what tells it from an unreachable host.
        EXPECT_EQ(out.status, TSmtpStatus::kConnectFailed);
        EXPECT_TRUE(Has(out.detail, "could not be trusted: its certificate could not be verified"))
            << out.detail;
    }
    EXPECT_EQ(server.MessageCount(), 0);
}

TEST_F(SmtpSenderServer, WrongPasswordIsALoginRejection) {
    TSmtpTestServer server(TSmtpTestServer::TCert::kTrusted, "ann", "right");
    ASSERT_NE(server.Port(), 0);
    const auto out = SendSmtp(ParseSmtpServer(server.Address()), true, "ann", "wrong",
                              Message({pdf_}), {server.CaFile()});
    // A wrong password needs a status of its own, so that a caller can ask for it again instead of
    // reporting the server as unreachable.
    EXPECT_EQ(out.status, TSmtpStatus::kLoginRejected) << out.detail;
    EXPECT_EQ(server.MessageCount(), 0);
}

TEST_F(SmtpSenderServer, RefusedBeforeTheServerHearsOfIt) {
    TSmtpTestServer server;
    ASSERT_NE(server.Port(), 0);
    const auto srv = ParseSmtpServer(server.Address());
    struct TCase {
        const char* what;
        // Each row spoils one thing in an otherwise valid message, so the error text can only come
        // from that change.
        std::function<void(TSmtpMessage&)> change;
        const char* message;
    } cases[] = {
        {"subject injection", [](TSmtpMessage& m) { m.subject = "Hi\r\nBcc: evil@x.example"; },
         "Subject field"},
        {"address injection", [](TSmtpMessage& m) { m.to = "a@b.example\nBcc: evil@x.example"; },
         "To field"},
        {"vanished attachment",
         [this](TSmtpMessage& m) { m.attachments.push_back(dir_.Str() + "/gone.pdf"); },
         "no longer exists"},
        {"no recipient",
         [](TSmtpMessage& m) {
             // A blank To is not enough for this case: Message() also fills Cc and Bcc, and those
             // would still be recipients.
             m.to = " ";
             m.cc.clear();
             m.bcc.clear();
         },
         "Please enter a valid recipient E-Mail address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for every row, so that one row's damage does not carry over into the next.
        auto m = Message({pdf_});
        c.change(m);
        try {
            SendSmtp(srv, false, {}, {}, m, {server.CaFile()});
            ADD_FAILURE() << "sent";
        } catch (const EMailError& e) {
            EXPECT_TRUE(Has(e.what(), c.message)) << e.what();
        }
    }
    EXPECT_EQ(server.MessageCount(), 0);
}

TEST(SmtpSender, HostsThatDoNotAnswerFailQuickly) {
    // A port that accepts connections (the kernel's backlog) but never greets, and a port with
    // no listener at all.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which lets the kernel choose a free one at bind;
    // getsockname then tells which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Listening without ever calling accept is enough for the TCP connection to be completed, so
    // the client gets through and then waits for a greeting in vain.
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int silent = ntohs(a.sin_port);
    // Binding a second socket and closing it again yields a port number that was free a moment ago
    // and has no listener, so a connection to it is refused.
    const int closedSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in b = a;
    // The copied address still holds the silent port, which is in use; 0 asks for another one.
    b.sin_port = 0;
    ::bind(closedSocket, reinterpret_cast<sockaddr*>(&b), sizeof b);
    len = sizeof b;
    ::getsockname(closedSocket, reinterpret_cast<sockaddr*>(&b), &len);
    const int nobody = ntohs(b.sin_port);
    ::close(closedSocket);

    TSmtpMessage m;
    m.fromAddress = "a@b.example";
    m.to = "c@d.example";
    // The silent host would otherwise hold the test for as long as the default limits allow.
    // Connecting succeeds there, so it is the total limit of two seconds that ends the wait.
    TSmtpOptions quick;
    quick.connectTimeout = std::chrono::seconds(1);
    quick.totalTimeout = std::chrono::seconds(2);
    const auto mute =
        SendSmtp(ParseSmtpServer("127.0.0.1:" + std::to_string(silent)), false, {}, {}, m, quick);
    EXPECT_NE(mute.status, TSmtpStatus::kSent);
    EXPECT_TRUE(Has(mute.detail, "answer")) << mute.detail;
    const auto refused =
        SendSmtp(ParseSmtpServer("127.0.0.1:" + std::to_string(nobody)), false, {}, {}, m, quick);
    EXPECT_EQ(refused.status, TSmtpStatus::kConnectFailed);
    EXPECT_TRUE(Has(refused.detail, "could not be reached")) << refused.detail;
    ::close(s);
}

} // namespace
} // namespace movra::mail
