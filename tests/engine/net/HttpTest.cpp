/*
 * Runs real transfers against a small local server and checks what a request reports while it runs
 * and after it ends. Each test gets a fresh fixture: a temporary folder holding one 20000-byte
 * file, a server for that folder, and a world. A request starts with get or post and moves on
 * while the world is pumped, so tests pump until a condition holds and then read status, error,
 * text and byte counts. Stalling, cutting and releasing a path on the server makes states in
 * mid-transfer repeatable.
 */
#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/World.h"
#include "support/LocalHttpServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::LocalHttpServer;
using testsupport::pumpFor;
using testsupport::pumpUntil;

// Byte i is (i * 131 + 7) % 251, so the text starts 7, 138, 18. As 251 is prime, the sequence
// repeats only after 251 bytes, and a lost, doubled or shifted piece of a body shows up in a
// comparison. Zero bytes occur too, which would expose code that treats a body as a C string.
std::string patterned(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) % 251);
    return s;
}

class HttpTest : public ::testing::Test {
  protected:
    HttpTest() {
        // The random number keeps test processes running at the same time from sharing a folder
        // and deleting each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-http-" + std::to_string(std::random_device{}()));
        // An ofstream does not create missing directories, so "packages" has to exist before the
        // write below.
        std::filesystem::create_directories(folder / "packages");
        write("packages/loco.bin", patterned(20000));
        server.serveFolder(folder);
    }
    ~HttpTest() override {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void write(const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    // Passes on the result of pumpUntil, so callers assert it before they read the outcome of the
    // request.
    bool finish(const std::shared_ptr<engine::HttpRequest>& r) {
        return pumpUntil(world, [&] { return r->isDone(); });
    }

    // Members are destroyed in reverse order: the world goes first, then the server its requests
    // talk to.
    std::filesystem::path folder;
    LocalHttpServer server;
    engine::World world;
};

TEST_F(HttpTest, GetDeliversTheWholeBody) {
    auto r = engine::Http::get(server.url("/packages/loco.bin"));
    // Nothing has pumped the world yet, so the request must still be open here.
    EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), patterned(20000));
    EXPECT_EQ(r->receivedBytes(), 20000u);
    EXPECT_EQ(r->contentLength(), 20000);
    EXPECT_FLOAT_EQ(r->progress(), 1.0f);
    EXPECT_EQ(engine::Http::current().activeCount(), 0u);
}

TEST_F(HttpTest, ErrorStatusesFail) {
    struct Case {
        std::string path;
        int status;
        std::string error;
    };
    // Two paths get a fixed status, one with a body and one without. "/absent.bin" has no rule and
    // gets its 404 because the folder holds no such file.
    server.respondStatus("/broken", 500, "server trouble");
    server.respondStatus("/gone", 404);
    for (const Case& c : {Case{"/absent.bin", 404, "HTTP 404"}, Case{"/gone", 404, "HTTP 404"},
                          Case{"/broken", 500, "HTTP 500"}}) {
        SCOPED_TRACE(c.path);
        auto r = engine::Http::get(server.url(c.path));
        ASSERT_TRUE(finish(r));
        EXPECT_FALSE(r->succeeded());
        EXPECT_EQ(r->status(), c.status);
        // rfind with position 0 tests for a prefix, so the error may carry more text after the
        // code.
        EXPECT_EQ(r->error().rfind(c.error, 0), 0u) << r->error();
    }
    auto broken = engine::Http::get(server.url("/broken"));
    ASSERT_TRUE(finish(broken));
    EXPECT_EQ(broken->text(), "server trouble");  // the error body stays readable
}

TEST_F(HttpTest, StalledTransferNeverEndsByItselfAndCanBeAborted) {
    // 5000 of the 20000 bytes arrive and the rest is held back, hence the progress of 0.25 below.
    server.stallAfter("/packages/loco.bin", 5000);
    auto r = engine::Http::get(server.url("/packages/loco.bin"));
    ASSERT_TRUE(pumpUntil(world, [&] { return r->receivedBytes() == 5000; }));
    // Pumping on after the last byte shows that waiting alone neither ends the request nor changes
    // its count.
    pumpFor(world, 300ms);
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->receivedBytes(), 5000u);
    EXPECT_FLOAT_EQ(r->progress(), 0.25f);
    EXPECT_EQ(r->error(), "");

    // The abort takes effect within the call: no frame runs before the checks that follow.
    r->abort();
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->error(), "aborted");
    EXPECT_EQ(engine::Http::current().activeCount(), 0u);
    // Later frames must not replace the outcome or its error text.
    world.runFrames(3);
    EXPECT_EQ(r->error(), "aborted");
}

TEST_F(HttpTest, ProgressAndReceivedBytesMoveUntilTheBodyIsComplete) {
    server.stallAfter("/packages/loco.bin", 4000);
    auto r = engine::Http::get(server.url("/packages/loco.bin"));
    EXPECT_FLOAT_EQ(r->progress(), 0.0f);
    EXPECT_EQ(r->receivedBytes(), 0u);
    ASSERT_TRUE(pumpUntil(world, [&] { return r->receivedBytes() == 4000; }));
    EXPECT_FLOAT_EQ(r->progress(), 0.2f);
    EXPECT_FALSE(r->isDone());

    // Lets the remaining 16000 bytes through. The text check then proves that both parts were
    // joined in order.
    server.release("/packages/loco.bin");
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->text(), patterned(20000));
    EXPECT_FLOAT_EQ(r->progress(), 1.0f);
}

TEST_F(HttpTest, CutConnectionIsAFailure) {
    // The cuts fall before the first body byte, early in the body and one byte before its end. In
    // the last case progress is 19999 / 20000 = 0.99995, which must not be rounded up to 1.
    for (std::size_t after : {std::size_t{0}, std::size_t{700}, std::size_t{19999}}) {
        SCOPED_TRACE(after);
        server.cutAfter("/packages/loco.bin", after);
        auto r = engine::Http::get(server.url("/packages/loco.bin"));
        ASSERT_TRUE(finish(r));
        EXPECT_FALSE(r->succeeded());
        EXPECT_NE(r->error(), "");
        EXPECT_EQ(r->receivedBytes(), after);
        EXPECT_LT(r->progress(), 1.0f);
    }
}

TEST_F(HttpTest, FileUrlsAreRead) {
    auto r = engine::Http::get("file://" + (folder / "packages/loco.bin").string());
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r->succeeded()) << r->error();
    // No HTTP response is involved in reading a file, so a successful read leaves the status at 0.
    EXPECT_EQ(r->status(), 0);
    EXPECT_EQ(r->text(), patterned(20000));
    EXPECT_FLOAT_EQ(r->progress(), 1.0f);

    auto missing = engine::Http::get("file://" + (folder / "packages/none.bin").string());
    ASSERT_TRUE(finish(missing));
    EXPECT_FALSE(missing->succeeded());
    EXPECT_NE(missing->error(), "");
}

TEST_F(HttpTest, PostSendsFormFields) {
    server.serveBytes("/feed", "ok: stored", "text/plain");
    // "&" and "=" separate fields in a form body and "ü" is not ASCII, so the values come back
    // whole only if they are encoded on the way out.
    auto r =
        engine::Http::post(server.url("/feed"), {{"name", "Dora Krell"}, {"note", "a&b=c ü"}, {"empty", ""}});
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->method(), engine::HttpRequest::Method::Post);
    EXPECT_EQ(r->text(), "ok: stored");

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/feed");
    EXPECT_EQ(requests[0].field("name"), "Dora Krell");
    EXPECT_EQ(requests[0].field("note"), "a&b=c ü");
    // Counting the key shows that the field itself was sent, although its value is empty.
    EXPECT_EQ(requests[0].fields.count("empty"), 1u);
}

TEST_F(HttpTest, BodyOverTheLimitFails) {
    // The limit is inclusive: the 20000-byte file is one byte over and fails, while the 19999-byte
    // body just fits.
    engine::Http::current().setMaxBodyBytes(19999);
    auto over = engine::Http::get(server.url("/packages/loco.bin"));
    server.serveBytes("/small", patterned(19999));
    auto exact = engine::Http::get(server.url("/small"));
    ASSERT_TRUE(finish(over));
    ASSERT_TRUE(finish(exact));
    EXPECT_FALSE(over->succeeded());
    EXPECT_NE(over->error().find("limit"), std::string::npos) << over->error();
    EXPECT_LE(over->receivedBytes(), 19999u);
    EXPECT_TRUE(exact->succeeded()) << exact->error();
}

TEST_F(HttpTest, UnreachableServerAndBadSchemeFail) {
    // A second server is started to obtain a well-formed local address and then stopped, so that
    // the connection fails.
    LocalHttpServer closed;
    std::string url = closed.url("/x");
    closed.stop();
    // A dead address, an unsupported scheme and a string that is no URL all take the same route:
    // get still returns a request, which ends with an error.
    for (const std::string& u : {url, std::string("ftp://127.0.0.1/x"), std::string("no url at all")}) {
        SCOPED_TRACE(u);
        auto r = engine::Http::get(u);
        ASSERT_TRUE(finish(r));
        EXPECT_FALSE(r->succeeded());
        EXPECT_NE(r->error(), "");
    }
}

TEST_F(HttpTest, RequestsOutliveTheirWorld) {
    server.stallAfter("/packages/loco.bin", 100);
    // Declared outside the block so that the request can be inspected after the inner world is
    // gone. Waiting for 100 bytes makes sure the transfer is under way at that moment.
    std::shared_ptr<engine::HttpRequest> r;
    {
        engine::World inner;
        r = engine::Http::get(server.url("/packages/loco.bin"));
        ASSERT_TRUE(pumpUntil(inner, [&] { return r->receivedBytes() == 100; }));
    }
    // No world is pumped after the block, so destroying the inner one must itself have ended the
    // request.
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
    EXPECT_NE(r->error(), "");
    r->abort();  // harmless once done
}

TEST_F(HttpTest, SeveralTransfersRunSideBySide) {
    // Holds back 40 of 50 bytes. The four requests started later must finish meanwhile, which
    // would fail if transfers waited for one another in order.
    server.stallAfter("/slow", 10, patterned(50));
    auto slow = engine::Http::get(server.url("/slow"));
    std::vector<std::shared_ptr<engine::HttpRequest>> quick;
    for (int i = 0; i < 4; ++i) quick.push_back(engine::Http::get(server.url("/packages/loco.bin")));
    for (auto& q : quick) ASSERT_TRUE(finish(q));
    for (auto& q : quick) EXPECT_TRUE(q->succeeded()) << q->error();
    EXPECT_FALSE(slow->isDone());
    server.release("/slow");
    ASSERT_TRUE(finish(slow));
    EXPECT_EQ(slow->text(), patterned(50));
}

}  // namespace
