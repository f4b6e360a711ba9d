/*
 * Runs WebRequest against local HTTPS servers and checks what a caller gets back: result kind,
 * status, text and error. A worker does the transfer while the test thread steps engine frames,
 * and a finished answer reaches the caller in such a frame, which is why fetch keeps stepping
 * until isDone. The extra certificate file the client accepts is a static setting, so the fixture
 * sets it for each test and clears it afterwards.
 */
#include "engine/Engine.h"
#include "engine/WebClient.h"
#include "engine/WebRequest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/TestHttpsServer.h"
#include "tests/support/WorkerWait.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vantor {
namespace {

using test::TempDir;
using test::TestCertificate;
using test::TestHttpsServer;
using test::TestResponse;
using Result = WebRequest::Result;

class WebRequestTest : public ::testing::Test {
protected:
    WebRequestTest()
        : certificate_("127.0.0.1", temp_.path() / "server.pem"), server_(certificate_) {
        WebRequest::setExtraCaFile(certificate_.pemFile());
    }
    ~WebRequestTest() override { WebRequest::setExtraCaFile({}); }

    // Sends and steps frames until the answer has been handed over.
    std::unique_ptr<WebRequest> fetch(const std::string& url, WebRequest::Options options = {}) {
        auto request = WebRequest::Get(url, options);
        // Running out of time only marks the test as failed and the request is still returned
        // unfinished, so a caller that needs the answer asserts isDone itself.
        EXPECT_TRUE(test::stepUntil(engine_, [&] { return request->isDone(); })) << url;
        return request;
    }

    // The order matters: the certificate's file lies in temp_ and the server is built from the
    // certificate, so each must exist before the next. Destruction runs the other way, with the
    // engine first.
    TempDir temp_;
    TestCertificate certificate_;
    TestHttpsServer server_;
    Engine engine_;
};

TestResponse body(std::string text, int status = 200) {
    TestResponse r;
    r.status = status;
    r.body = std::move(text);
    r.contentType = "text/plain";
    return r;
}

TEST_F(WebRequestTest, AnswersAreHandedOverWithTheirKind) {
    constexpr std::size_t kCap = 1024;
    TestResponse redirect;
    redirect.status = 302;
    redirect.headers = {{"Location", "/final"}};
    TestResponse unannounced = body(std::string(kCap + 1, 'x'));
    unannounced.sendLength = false;  // only counting the bytes can catch this one

    server_.answer("/hello", body("hello, world"));
    server_.answer("/redirect", redirect);
    server_.answer("/final", body("arrived"));
    server_.answer("/missing", body("not here", 404));
    server_.answer("/broken", body("oops", 500));
    // The cap is inclusive: 1024 bytes pass, while one byte more is refused, whether its length is
    // announced or not.
    server_.answer("/exactly-cap", body(std::string(kCap, 'y')));
    server_.answer("/announced-over-cap", body(std::string(kCap + 1, 'z')));
    server_.answer("/unannounced-over-cap", unannounced);

    struct Case {
        const char* target;
        Result result;
        long status;
        std::string text;
        std::string error;
    };
    // A body over the cap keeps its status 200 but hands over no text, not even a part, whereas
    // 404 and 500 keep their bodies beside the error.
    const Case cases[] = {
        {"/hello", Result::Success, 200, "hello, world", ""},
        {"/redirect", Result::Success, 200, "arrived", ""},
        {"/missing", Result::ProtocolError, 404, "not here", "HTTP error 404"},
        {"/broken", Result::ProtocolError, 500, "oops", "HTTP error 500"},
        {"/exactly-cap", Result::Success, 200, std::string(kCap, 'y'), ""},
        {"/announced-over-cap", Result::BodyTooLarge, 200, "", "larger than 1024 bytes"},
        {"/unannounced-over-cap", Result::BodyTooLarge, 200, "", "larger than 1024 bytes"},
    };
    WebRequest::Options options;
    options.maxBodyBytes = kCap;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto request = fetch(server_.url(c.target), options);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->text(), c.text);
        EXPECT_EQ(request->bytes().size(), c.text.size());
        if (c.error.empty()) EXPECT_EQ(request->error(), "");
        else EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    }
    EXPECT_EQ(server_.requests("/final"), 1);
}

TEST_F(WebRequestTest, AFinishedTransferIsHandedOverOnlyInALaterFrame) {
    server_.answer("/hello", body("hi"));
    engine_.frame(0.02f);
    auto request = WebRequest::Get(server_.url("/hello"));
    // Let the worker finish without stepping a frame.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // No frame runs in this loop, so the finished answer has to wait. The deadline keeps a stuck
    // transfer from hanging the test.
    while (WebClient::instance().activeCount() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    ASSERT_EQ(WebClient::instance().activeCount(), 0u);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::InProgress);
    EXPECT_EQ(request->text(), "");

    engine_.frame(0.02f);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "hi");
}

TEST_F(WebRequestTest, TheServerCertificateAndItsNameAreChecked) {
    server_.answer("/hello", body("hi"));
    TestCertificate otherName("127.0.0.2", temp_.path() / "other.pem");
    TestHttpsServer wrongHost(otherName);
    wrongHost.answer("/hello", body("hi"));

    struct Case {
        const char* what;
        std::filesystem::path trusted;
        std::string url;
        std::string error;
    };
    const Case cases[] = {
        {"a certificate nobody trusts", {}, server_.url("/hello"), "certificate"},
        {"a trusted certificate for another address", otherName.pemFile(), wrongHost.url("/hello"), "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty path takes away the fixture's extra certificate, so the first case fails
        // because nothing vouches for the server; the second gets past that and fails on the name.
        WebRequest::setExtraCaFile(c.trusted);
        auto request = fetch(c.url);
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        EXPECT_EQ(request->text(), "");
    }
    // The connection fails before a request is sent, so both servers count none.
    EXPECT_EQ(server_.totalRequests(), 0);
    EXPECT_EQ(wrongHost.totalRequests(), 0);
}

TEST_F(WebRequestTest, OnlyHttpsIsFetchedAlsoAfterARedirect) {
    TestResponse toPlain;
    toPlain.status = 302;
    toPlain.headers = {{"Location", "http://127.0.0.1:" + std::to_string(server_.port()) + "/hello"}};
    server_.answer("/to-plain", toPlain);
    server_.answer("/hello", body("hi"));

    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(server_.port()) + "/hello",
                                   server_.url("/to-plain")}) {
        SCOPED_TRACE(url);
        auto request = fetch(url);
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_NE(request->error().find("http"), std::string::npos) << request->error();
    }
    // The redirect itself is fetched over HTTPS, so /to-plain counts one, but its http target is
    // refused and /hello is not asked for.
    EXPECT_EQ(server_.requests("/hello"), 0);
    EXPECT_EQ(server_.requests("/to-plain"), 1);
}

TEST_F(WebRequestTest, NoAnswerIsAConnectionError) {
    // A port nobody listens on: bound, then closed again.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system choose a free one; getsockname then writes the
    // chosen port back into address in network byte order, hence ntohs below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    auto refused = fetch("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    EXPECT_EQ(refused->result(), Result::ConnectionError);
    EXPECT_EQ(refused->responseCode(), 0);

    TestResponse silent;
    silent.hang = true;
    server_.answer("/silent", silent);
    WebRequest::Options quick;
    quick.timeoutMs = 300;
    auto timedOut = fetch(server_.url("/silent"), quick);
    EXPECT_EQ(timedOut->result(), Result::ConnectionError);
    // Leaves off the first letter, so either capitalisation matches.
    EXPECT_NE(timedOut->error().find("imed out"), std::string::npos) << timedOut->error();
}

TEST_F(WebRequestTest, ReleasingARunningRequestDropsItsTransfer) {
    TestResponse silent;
    silent.hang = true;
    server_.answer("/silent", silent);
    server_.answer("/hello", body("still fine"));

    auto request = WebRequest::Get(server_.url("/silent"));
    // Waits until the server has seen the request, so that the reset below hits a transfer under
    // way and not one still to start.
    ASSERT_TRUE(test::stepUntil(engine_, [&] { return server_.requests("/silent") == 1; }));
    EXPECT_FALSE(request->isDone());
    request.reset();
    // The server holds back its answer, so the count is expected to fall because the request was
    // dropped; the fetch below shows that the client still works afterwards.
    ASSERT_TRUE(test::stepUntil(engine_, [] { return WebClient::instance().activeCount() == 0; }));

    auto next = fetch(server_.url("/hello"));
    EXPECT_EQ(next->text(), "still fine");
}

}  // namespace
}  // namespace vantor
