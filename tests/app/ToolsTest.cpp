// The content tools refuse what the game would refuse: rules that are no measures, a route with
// two stations of one id, packages the game's decoder or route reader would not take, and a track
// placement the route validator would refuse. Every tool answers --help and names a wrong argument.
// The content server serves only the regular files of its folder and stays answerable.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/Files.h"
#include "tests/support/ContentServerProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

// Both stations carry id 1, and that is the fault two tests rely on: the route validator gets this
// text as a file, the package builder as the data of a route asset. Both tests expect the same
// message about unique station ids, so giving the stations different ids would break both.
const char* kRoute =
    R"({"id": 3, "name": "T", "stations": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})";

// The validator's exit codes are told apart here: 2 for an argument it cannot use, 1 for a route
// it refuses. The route on disk is itself bad, so a 2 in the rules cases also shows that bad rules
// are reported in place of the route's own verdict.
TEST(Tools, TheRouteValidatorRefusesBadRulesAndDuplicateStationIds) {
    testsupport::TempFolder dir;
    const std::string route = (dir / "route.json").string();
    ASSERT_TRUE(engine::Files::writeAtomic(route, std::string_view(kRoute)).ok());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // Each rules case spoils one of the four numbers in its own way. A nan compares false with
    // everything, so a plain "not above 0" comparison would let it pass, and "0.1x" reads as 0.1
    // to a parser that stops at the first odd character. The last case passes no rules, so the
    // route itself is judged.
    const std::vector<Case> cases = {
        {{"--rules", "nan,25,300,0.1", route}, 2, "four numbers above 0"},
        {{"--rules", "180,-25,300,0.1", route}, 2, "four numbers above 0"},
        {{"--rules", "180,25,300,0", route}, 2, "four numbers above 0"},
        {{"--rules", "180,25,300,0.1x", route}, 2, "four numbers above 0"},
        {{route}, 1, "station ids must be unique"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto run = testsupport::runProgram(VELMORA_ROUTE_VALIDATOR, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

// Each case writes a source folder with one data file and one manifest, runs the builder on it and
// compares exit code, message and the presence of the package. The first case is the control: it
// builds, so the refusals after it come from the one thing each changes.
TEST(Tools, ThePackageBuilderRefusesWhatTheGameWouldRefuse) {
    struct Case {
        const char* name;
        std::string id;
        std::vector<std::string> assets;  // names; each asset is the same prefab file
        std::string kind;
        std::string data;
        const char* says;  // empty: built
    };
    std::vector<std::string> many;
    // The bound is inclusive: a0 to a4096 makes 4097 names, one more than the 4096 allowed. The
    // 257 and 1025 characters in the cases below also sit just one past their limits.
    for (int i = 0; i <= 4096; ++i) many.push_back("a" + std::to_string(i));
    const std::vector<Case> cases = {
        {"a sound package", "velmora.test", {"a"}, "prefab", R"({"name": "a"})", ""},
        {"an id over 256 characters", std::string(257, 'i'), {"a"}, "prefab", R"({"name": "a"})", "refuse"},
        {"a name over 1024 characters",
         "velmora.test",
         {std::string(1025, 'n')},
         "prefab",
         R"({"name": "a"})",
         "refuse"},
        {"over 4096 assets", "velmora.test", many, "prefab", R"({"name": "a"})", "refuse"},
        {"a route that is no route", "velmora.test", {"r"}, "route", R"({"id": 1})", "the asset r"},
        {"a route the validator refuses",
         "velmora.test",
         {"r"},
         "route",
         kRoute,
         "station ids must be unique"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are new for each case. Every case names its package p.assetBundles, so with
        // a shared output folder the package built by the first case would still be there when the
        // refused ones check that none exists.
        testsupport::TempFolder source;
        testsupport::TempFolder output;
        ASSERT_TRUE(engine::Files::writeAtomic(source / "data.json", c.data).ok());
        // Builds the manifest's asset list by hand, with a comma only before the second and later
        // entries. For the name "a" and the kind "prefab" an entry reads {"name": "a", "kind":
        // "prefab", "file": "data.json"}. The names go in unescaped, so a case must not use quotes
        // or backslashes in them.
        std::string assets;
        for (const auto& a : c.assets)
            assets += std::string(assets.empty() ? "" : ",") + R"({"name": ")" + a + R"(", "kind": ")" +
                      c.kind + R"(", "file": "data.json"})";
        const std::string manifest =
            R"({"id": ")" + c.id + R"(", "output": "p.assetBundles", "assets": [)" + assets + "]}";
        ASSERT_TRUE(engine::Files::writeAtomic(source / "p.package.json", manifest).ok());
        const auto run = testsupport::runProgram(VELMORA_PACKAGE_BUILDER,
                                                 {source.path().string(), output.path().string()});
        // An empty expected message marks the case that must build. The search for it below then
        // succeeds on any output, because an empty string is found at position 0, so only the exit
        // code and the file decide that case.
        const bool built = std::string(c.says).empty();
        EXPECT_EQ(run.exitCode, built ? 0 : 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(engine::Files::exists(output / "p.assetBundles"), built);
    }
}

TEST(Tools, EveryToolAnswersHelpAndNamesAWrongArgument) {
    // The first of each pair is the name the tool must print after "usage: ", the second the
    // program to run. A new tool joins both checks by being added here.
    const std::vector<std::pair<const char*, const char*>> tools = {
        {"route-validator", VELMORA_ROUTE_VALIDATOR},
        {"spline-placement", VELMORA_SPLINE_PLACEMENT},
        {"package-builder", VELMORA_PACKAGE_BUILDER},
        {"content-server", VELMORA_CONTENT_SERVER},
    };
    for (const auto& [name, program] : tools) {
        SCOPED_TRACE(name);
        const auto help = testsupport::runProgram(program, {"--help"});
        EXPECT_EQ(help.exitCode, 0) << help.output;
        EXPECT_NE(help.output.find(std::string("usage: ") + name), std::string::npos) << help.output;
        const auto bogus = testsupport::runProgram(program, {"--bogus"});
        EXPECT_EQ(bogus.exitCode, 2) << bogus.output;
        EXPECT_NE(bogus.output.find("unknown option --bogus"), std::string::npos) << bogus.output;
    }
}

// A straight line between two stations, and a second track of its own 50 m beside it.
const char* kTwoTracks = R"({"format": 1, "id": 901, "name": "Two stations",
 "stations": [{"id": 1, "name": "West"}, {"id": 2, "name": "East"}],
 "tracks": [{"name": "Line", "points": [[0, 0, 0], [0, 0, 1500], [0, 0, 3000]]},
            {"name": "Second", "points": [[50, 0, 0], [50, 0, 1000], [50, 0, 2000]]}],
 "platforms": [{"station": 1, "platform": 1, "track": "Line", "side": "left",
                "stops": [{"at": 100, "direction": "backward"}, {"at": 300, "direction": "forward"}]},
               {"station": 2, "platform": 1, "track": "Line", "side": "left",
                "stops": [{"at": 2600, "direction": "backward"}, {"at": 2800, "direction": "forward"}]}],
 "signals": [{"track": "Line", "at": 310, "direction": "forward"},
             {"track": "Line", "at": 1500, "direction": "forward"},
             {"track": "Line", "at": 2590, "direction": "backward"}],
 "boards": [{"track": "Line", "at": 10, "forward": 40, "backward": -10},
            {"track": "Line", "at": 500, "forward": 120, "backward": 40},
            {"track": "Line", "at": 2400, "forward": 40, "backward": 120},
            {"track": "Line", "fromEnd": 10, "forward": -10, "backward": 40},
            {"track": "Second", "at": 10, "forward": 40, "backward": -10},
            {"track": "Second", "fromEnd": 10, "forward": -10, "backward": 40}]})";

// Chains two tools: what the placement tool writes with exit code 0 must pass the route validator,
// and when it refuses, no output file may be left behind.
TEST(Tools, SplinePlacementWritesOnlyWhatTheRouteValidatorAccepts) {
    testsupport::TempFolder dir;
    const std::string twoTracks = (dir / "two.json").string();
    ASSERT_TRUE(engine::Files::writeAtomic(twoTracks, std::string_view(kTwoTracks)).ok());
    struct Case {
        std::string route, source, result;
        int exitCode;
        const char* says;
    };
    const std::vector<Case> cases = {
        {twoTracks, "Line", "Second", 0, "placed 3 points of 'Second' beside 'Line'"},
        // The balloon laid along the short stem leaves the balloon's items beyond the stem's end.
        {VELMORA_FIXTURES "/routes/loop_with_platform.json", "Balloon", "Stem", 1,
         "outside 'Stem' of length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The result track's name is part of the file name, for example placed-Second.json, since
        // the cases share one folder and each checks whether its own file exists.
        const std::string output = (dir / ("placed-" + c.result + ".json")).string();
        const auto run = testsupport::runProgram(VELMORA_SPLINE_PLACEMENT,
                                                 {c.route, c.source, c.result, "--output", output});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // This has to be an ASSERT, as the validator run below needs the file. A refused case has
        // nothing to validate and moves on to the next one.
        ASSERT_EQ(engine::Files::exists(output), c.exitCode == 0);
        if (c.exitCode != 0) continue;
        const auto check = testsupport::runProgram(VELMORA_ROUTE_VALIDATOR, {output});
        EXPECT_EQ(check.exitCode, 0) << check.output;
    }
}

TEST(Tools, ThePackageBuilderRefusesAnAssetReachedThroughALinkOutOfItsSource) {
    testsupport::TempFolder outside;
    // The outside file holds the same valid prefab text as the package that builds in the test
    // above, so a refusal here can only be due to the way the file is reached.
    ASSERT_TRUE(engine::Files::writeAtomic(outside / "data.json", std::string_view(R"({"name": "a"})")).ok());
    struct Case {
        const char* name;
        const char* file;  // the manifest's file; data.json links to the outside file, linked/ to its folder
    };
    for (const Case& c :
         {Case{"a linked file", "data.json"}, Case{"a file in a linked folder", "linked/data.json"}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder source;
        testsupport::TempFolder output;
        // Both links are made in both cases, and the manifest alone picks the one that is
        // followed: data.json is itself a link, while linked/data.json is a regular file below a
        // linked folder. A check of the last path component alone would miss the second.
        std::filesystem::create_symlink(outside / "data.json", source / "data.json");
        std::filesystem::create_directory_symlink(outside.path(), source / "linked");
        const std::string manifest = R"({"id": "velmora.test", "output": "p.assetBundles", "assets": [)"
                                     R"({"name": "a", "kind": "prefab", "file": ")" +
                                     std::string(c.file) + R"("}]})";
        ASSERT_TRUE(engine::Files::writeAtomic(source / "p.package.json", manifest).ok());
        const auto run = testsupport::runProgram(VELMORA_PACKAGE_BUILDER,
                                                 {source.path().string(), output.path().string()});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("a link that leaves the source folder"), std::string::npos) << run.output;
        EXPECT_FALSE(engine::Files::exists(output / "p.assetBundles"));
    }
}

// Sends `request` on a connection of its own and reads the reply to its end (at most 5 s).
std::string converse(int port, const std::string& request) {
    // The text returned on failure starts with no HTTP status, so the caller's check fails and
    // prints it as the reason.
    const int s = testsupport::connectTo(port);
    if (s < 0) return "no connection";
    // The 5 seconds bound each recv on its own, so the wait starts afresh after every chunk
    // received. MSG_NOSIGNAL on the send turns a connection closed by the server into an error
    // return; otherwise SIGPIPE could end the whole test program.
    timeval wait{5, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
        // Zero means the server closed the connection, a negative value a timeout or an error. In
        // each case the caller gets what has arrived so far, which may be nothing.
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(s);
    return reply;
}

// The path goes into the request line as it is, so escapes such as %2e reach the server undecoded.
std::string get(int port, const std::string& path) {
    return converse(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST(Tools, TheContentServerServesOnlyItsRegularFilesAndStaysAnswerable) {
    testsupport::TempFolder dir;
    const auto packages = dir / "packages";
    std::filesystem::create_directories(packages);
    ASSERT_TRUE(
        engine::Files::writeAtomic(packages / "a.assetBundles", std::string_view("package bytes")).ok());
    // This file lies one level above the served folder. Its text is the marker that no reply below
    // may contain, whatever its status.
    ASSERT_TRUE(engine::Files::writeAtomic(dir / "secret.txt", std::string_view("not for the mirror")).ok());
    // Relative link targets are resolved from the link's own folder: "inside" stays within
    // packages, while "outside" leads up to secret.txt.
    std::filesystem::create_symlink("a.assetBundles", packages / "inside");
    std::filesystem::create_symlink("../secret.txt", packages / "outside");
    // Opening a fifo for reading normally blocks until a writer comes, and none does here, so a
    // server that simply opened it would hang.
    ASSERT_EQ(::mkfifo((packages / "fifo").c_str(), 0600), 0);

    testsupport::ContentServerProcess server(VELMORA_CONTENT_SERVER, {"--folder", packages.string()});
    ASSERT_TRUE(testsupport::listening(server.port));

    // A second server on the same port is refused at once (`timeout` ends one that shares it).
    const auto second = testsupport::runProgram(
        "timeout",
        {"10", VELMORA_CONTENT_SERVER, "--folder", packages.string(), "--port", std::to_string(server.port)});
    // The exit code tells the two outcomes apart: `timeout` passes on the server's own 1, but
    // returns 124 when it had to end the server after 10 seconds.
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("cannot listen on port " + std::to_string(server.port) +
                                 " of 127.0.0.1: it is taken"),
              std::string::npos)
        << second.output;

    const std::string mirror = "/mirror2/AssetBundles/VelmoraPro/Android/version_4_1/";
    struct Case {
        const char* file;
        const char* status;
        const char* body;  // empty: none expected
    };
    // Links are judged by where they lead: "inside" is served like its target, "outside" is
    // refused. "%2e%2e/secret.txt" decodes to "../secret.txt", the same file reached without a
    // link. What exists but may not be served gives 403, a name that isn't there 404.
    const std::vector<Case> cases = {
        {"a.assetBundles", "HTTP/1.1 200", "package bytes"},
        {"inside", "HTTP/1.1 200", "package bytes"},
        {"outside", "HTTP/1.1 403", ""},
        {"%2e%2e/secret.txt", "HTTP/1.1 403", ""},
        {"fifo", "HTTP/1.1 403", ""},
        {"missing", "HTTP/1.1 404", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string reply = get(server.port, mirror + c.file);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test on the status line.
        EXPECT_EQ(reply.rfind(c.status, 0), 0u) << reply;
        if (*c.body) {
            EXPECT_NE(reply.find(c.body), std::string::npos) << reply;
        }
        EXPECT_EQ(reply.find("not for the mirror"), std::string::npos) << reply;
    }

    // A body over the limit is refused from its Content-Length: the reply comes before any of it.
    const std::string big = converse(server.port,
                                     "POST /ServerCom/TestApplication/DownloadCounterFeed.php HTTP/1.1\r\n"
                                     "Host: 127.0.0.1\r\nContent-Length: 1073741824\r\n\r\n");
    // The request announces 1 GiB but sends none of it. A server that waited for the body would
    // leave converse to time out with an empty reply, and this check would fail.
    EXPECT_EQ(big.rfind("HTTP/1.1 413", 0), 0u) << big;

    // Clients that send their request a byte at a time do not keep a good request waiting.
    std::vector<int> slow;
    // Each of the 200 connections sends only the "G" of a request and then stays open. They are
    // closed after the good request has its reply, so all of them are still pending while it is
    // served; closing them earlier would leave nothing to test.
    for (int i = 0; i < 200; ++i) {
        const int s = testsupport::connectTo(server.port);
        ASSERT_GE(s, 0);
        ::send(s, "G", 1, MSG_NOSIGNAL);
        slow.push_back(s);
    }
    const std::string reply = get(server.port, mirror + "a.assetBundles");
    for (int s : slow) ::close(s);
    EXPECT_NE(reply.find("package bytes"), std::string::npos) << reply;
}

}  // namespace
