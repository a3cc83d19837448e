/*
 * Checks content packages as bytes, as opened packages and as files built from manifests. The byte
 * tests encode a sample, damage it in one way at a time and expect decoding to name the reason.
 * The open tests load assets as templates and follow what unloading does to them and to the
 * package's id. The builder test writes sources to a temporary folder, builds them and decodes a
 * result, then adds one bad manifest at a time to a copy. An open package is tracked by id in the
 * current world, so a world must exist before a package is opened.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/assets/ContentPackage.h"
#include "engine/assets/ContentPackageBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {
const char* kLoco = R"({"name": "freight_diesel", "children": [{"name": "body"}, {"name": "cab"}]})";

// The "text" asset has no builder unless a test registers one, which gives the open tests both a
// loadable and an unloadable asset. The id can be changed so that two packages can be open
// together.
PackageContents sample(std::string id = "velmora.test.loco") {
    return {std::move(id), {{"freight_diesel", "prefab", kLoco}, {"notes", "text", "hello"}}};
}

// Body bytes start after magic, version, reserved, id and the two header words.
std::size_t bodyOffset(const PackageContents& c) {
    // For the sample's id of 17 characters this gives 41. The id starts at byte 16, so a cut at 20
    // leaves only 4 of its characters.
    return 8 + 2 + 2 + 4 + c.id.size() + 4 + 4;
}

// Rewrites the header checksum so that a changed body still passes the checksum test.
void fixChecksum(std::vector<std::uint8_t>& bytes, const PackageContents& c) {
    // The checksum is the last header word, just before the body, and covers the body alone. The
    // offset depends on the id's length, so the contents passed in must have the same id as the
    // bytes.
    std::size_t body = bodyOffset(c);
    std::uint32_t sum = ContentPackage::checksum(std::span(bytes).subspan(body));
    std::memcpy(bytes.data() + body - 4, &sum, 4);
}

// Overwrites four bytes in place, in the host's byte order, and never grows the vector, so the
// caller must pass an offset with four bytes left after it.
void putU32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}
}  // namespace

TEST(ContentPackageFormat, RoundTripIsExactAndDeterministic) {
    // Encoding equal contents twice must give the same bytes, so a rebuild from unchanged sources
    // gives an identical package.
    auto bytes = ContentPackage::encode(sample());
    EXPECT_EQ(bytes, ContentPackage::encode(sample()));
    EXPECT_EQ(0, std::memcmp(bytes.data(), ContentPackage::magic, 8));
    auto back = ContentPackage::decode(bytes);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->id, "velmora.test.loco");
    ASSERT_EQ(back->assets.size(), 2u);
    EXPECT_EQ(back->assets[0].name, "freight_diesel");
    EXPECT_EQ(back->assets[1].kind, "text");
    EXPECT_EQ(back->assets[1].data, "hello");
    // CRC-32 check value of the standard
    const std::string check = "123456789";
    EXPECT_EQ(ContentPackage::checksum(
                  std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
}

TEST(ContentPackageFormat, DamagedBytesAreRejectedWithTheReason) {
    const PackageContents c = sample();
    const auto good = ContentPackage::encode(c);
    const std::size_t body = bodyOffset(c);
    struct Case {
        const char* name;
        // Changes a fresh copy of the good bytes, either by editing them or by replacing them with
        // another encoding.
        std::function<void(std::vector<std::uint8_t>&)> damage;
        // A part of the expected error text, so that a case cannot pass by being refused for some
        // other reason.
        const char* reason;
    };
    std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "magic"},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "magic"},
        {"other version", [](auto& b) { b[8] = 2; }, "format version 2"},
        {"cut in the id", [&](auto& b) { b.resize(20); }, "package id"},
        {"cut in the header", [&](auto& b) { b.resize(body - 2); }, "cut short"},
        {"cut in the body", [&](auto& b) { b.resize(body + 10); }, "announces"},
        {"one byte more", [](auto& b) { b.push_back(0); }, "announces"},
        {"flipped body bit", [&](auto& b) { b[body + 6] ^= 0x10; }, "checksum mismatch"},
        {"empty id",
         [&](auto& b) {
             // Encoding accepts an id that decoding refuses, so the bad id arrives with a matching
             // length and checksum and the id test itself has to catch it.
             b = ContentPackage::encode({"", c.assets});
         },
         "package id"},
        {"id with a blank",
         [&](auto& b) {
             b = ContentPackage::encode({"a b", c.assets});
         },
         "package id"},
        {"asset count too large",
         [&](auto& b) {
             // The body begins with the asset count. The checksum is renewed afterwards, because
             // otherwise the mismatch would be reported and the count limit never reached.
             putU32At(b, body, 5000);
             fixChecksum(b, c);
         },
         "more than the limit"},
        {"asset longer than the body",
         [&](auto& b) {
             // The word after the count belongs to the first asset. A length of 1000000 points far
             // past the end of this small body.
             putU32At(b, body + 4, 1000000);
             fixChecksum(b, c);
         },
         "cut short"},
        {"duplicate names",
         [&](auto& b) {
             b = ContentPackage::encode({c.id, {c.assets[0], c.assets[0]}});
         },
         "appears twice"},
    };
    for (const auto& k : cases) {
        // Each case starts from an undamaged copy, so no damage carries over to the next.
        auto bytes = good;
        k.damage(bytes);
        auto result = ContentPackage::decode(bytes);
        ASSERT_FALSE(result) << k.name;
        EXPECT_NE(result.error().find(k.reason), std::string::npos) << k.name << ": " << result.error();
    }
}

namespace {
// Builders are registered through static calls that take no world, so a new world does not clear
// them. The destructor resets them so that one test's builder does not reach the next test.
struct OpenPackageTest : ::testing::Test {
    World world;
    std::vector<std::uint8_t> bytes = ContentPackage::encode(sample());
    ~OpenPackageTest() override { ContentPackage::resetBuilders(); }
};
}  // namespace

TEST_F(OpenPackageTest, OnePackagePerIdIsOpenAtATime) {
    std::string error;
    auto first = ContentPackage::open(bytes, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(ContentPackage::isOpen("velmora.test.loco"));
    EXPECT_EQ(first->assetNames(), (std::vector<std::string>{"freight_diesel", "notes"}));

    // The first handle is still held here, so the same id is refused, while the package with
    // another id opens beside it.
    EXPECT_FALSE(ContentPackage::open(bytes, &error));
    EXPECT_NE(error.find("open already"), std::string::npos);
    auto other = ContentPackage::open(ContentPackage::encode(sample("velmora.test.other")));
    EXPECT_TRUE(other);
    EXPECT_EQ(ContentPackage::openCount(), 2u);

    // Unloading frees the id at once, even though the handle itself is still alive.
    first->unload(false);
    EXPECT_FALSE(first->isLoaded());
    auto again = ContentPackage::open(bytes);
    ASSERT_TRUE(again);
    again.reset();  // releasing the last handle closes it too
    EXPECT_TRUE(ContentPackage::open(bytes));

    {
        World elsewhere;  // another world has its own table
        EXPECT_TRUE(ContentPackage::open(bytes));
    }
}

TEST_F(OpenPackageTest, AssetsAreTemplatesThatUnloadKeepsOrDestroys) {
    auto package = ContentPackage::open(bytes);
    ASSERT_TRUE(package);
    Object* loco = package->loadAsset("freight_diesel");
    ASSERT_NE(loco, nullptr);
    EXPECT_TRUE(loco->isTemplate());
    EXPECT_EQ(loco->name, "freight_diesel");
    EXPECT_EQ(loco->childCount(), 2);
    // A second load returns the template made by the first and builds no new one.
    EXPECT_EQ(package->loadAsset("freight_diesel"), loco);

    LogCapture log;
    std::string error;
    EXPECT_EQ(package->loadAsset("missing", &error), nullptr);
    EXPECT_NE(error.find("has no asset \"missing\""), std::string::npos);
    EXPECT_EQ(package->loadAsset("notes", &error), nullptr);  // no builder for "text"
    EXPECT_NE(error.find("no builder"), std::string::npos);

    // The reference turns false when its object is destroyed, so it shows what unloading did
    // without touching a dead pointer.
    Ref<Object> kept(loco);
    package->unload(false);
    EXPECT_TRUE(kept);
    EXPECT_EQ(package->loadAsset("freight_diesel"), nullptr);  // closed

    auto second = ContentPackage::open(bytes);
    Ref<Object> gone(second->loadAsset("freight_diesel"));
    ASSERT_TRUE(gone);
    // A newly opened package builds its own template and does not pick up the one left by the
    // closed package. Unloading with true then destroys only the second package's template.
    EXPECT_NE(gone.get(), kept.get());
    second->unload(true);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(kept);
}

TEST_F(OpenPackageTest, TypedAssetsGoThroughTheirBuilder) {
    ContentPackage::registerBuilder("text", [](World& w, const PackageAsset& a) {
        Object* o = w.createTemplate(a.name);
        // Joining the data to the name shows that the builder was given both: "notes" and "hello"
        // become "notes:hello".
        o->name += ":" + a.data;
        return o;
    });
    auto package = ContentPackage::open(bytes);
    Object* notes = package->loadAsset("notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->name, "notes:hello");

    ContentPackage::registerBuilder("broken", [](World&, const PackageAsset&) -> Object* {
        // An exception from a builder must not leave loadAsset. It becomes a null result with the
        // exception's text in the error.
        throw std::runtime_error("bad description");
    });
    auto broken = ContentPackage::open(
        ContentPackage::encode({"velmora.test.broken", {{"r", "broken", ""}, {"p", "prefab", "[1]"}}}));
    LogCapture log;
    std::string error;
    EXPECT_EQ(broken->loadAsset("r", &error), nullptr);
    EXPECT_NE(error.find("bad description"), std::string::npos);
    EXPECT_EQ(broken->loadAsset("p", &error), nullptr);  // prefab text that is no object tree
    EXPECT_FALSE(error.empty());
}

namespace {
void writeFile(const std::filesystem::path& p, const std::string& text) {
    // Opening an output stream does not create missing folders, so they are made first. The stream
    // is a temporary, so the file is closed when the statement ends.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}
}  // namespace

TEST(ContentPackageBuilder, BuildsEveryManifestAndRefusesBrokenSources) {
    testsupport::TempFolder src, out;
    // The asset's file is looked up beside its manifest, while the output path is taken from the
    // output folder. No kind is given, and the decoded asset must come out as "prefab".
    writeFile(src / "locos/diesel.package.json",
              R"({"id": "velmora.loco", "output": "Engines/diesel.assetBundles",
                  "assets": [{"name": "diesel", "file": "diesel.json"}]})");
    writeFile(src / "locos/diesel.json", kLoco);
    writeFile(src / "shared/route.json", "{}");
    writeFile(src / "b.package.json",
              R"({"id": "velmora.route", "output": "Routes/r.assetBundles",
                  "assets": [{"name": "route", "kind": "route", "file": "shared/route.json"}]})");

    auto built = ContentPackageBuilder::buildAll(src.path(), out.path());
    ASSERT_TRUE(built) << built.error();
    ASSERT_EQ(built->size(), 2u);
    // "b.package.json" sorts before "locos/diesel.package.json", so the route comes first although
    // it was written last.
    EXPECT_EQ((*built)[0].id, "velmora.route");  // sorted by manifest path
    auto bytes = Files::readBytes(out / "Engines/diesel.assetBundles");
    ASSERT_TRUE(bytes);
    auto decoded = ContentPackage::decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->assets[0].kind, "prefab");

    struct Case {
        const char* name;
        const char* manifest;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"escaping file",
         R"({"id": "x", "output": "x.assetBundles", "assets": [{"name": "a", "file": "../../etc/passwd"}]})",
         "outside the source folder"},
        {"escaping output",
         R"({"id": "x", "output": "../x.assetBundles", "assets": [{"name": "a", "file": "a.json"}]})",
         "\"output\""},
        {"wrong extension", R"({"id": "x", "output": "x.zip", "assets": [{"name": "a", "file": "a.json"}]})",
         "\"output\""},
        {"same id",
         R"({"id": "velmora.loco", "output": "y.assetBundles", "assets": [{"name": "a", "file": "a.json"}]})",
         "is used by"},
        {"prefab not JSON",
         R"({"id": "x", "output": "x.assetBundles", "assets": [{"name": "a", "file": "bad.json"}]})",
         "is not JSON"},
        {"no assets", R"({"id": "x", "output": "x.assetBundles", "assets": []})", "\"assets\""},
    };
    for (const auto& k : cases) {
        testsupport::TempFolder broken, target;
        std::filesystem::copy(src.path(), broken.path(), std::filesystem::copy_options::recursive);
        // The manifest lies one folder deep, so in "../../etc/passwd" the first step up reaches
        // the source folder and the second leaves it.
        writeFile(broken / "c/z.package.json", k.manifest);
        // This file exists in each case, so a manifest that names it fails for its own fault and
        // not for a missing asset.
        writeFile(broken / "c/a.json", "{}");
        writeFile(broken / "c/bad.json", "{nope");
        auto result = ContentPackageBuilder::buildAll(broken.path(), target.path());
        ASSERT_FALSE(result) << k.name;
        EXPECT_NE(result.error().find(k.reason), std::string::npos) << k.name << ": " << result.error();
        // One bad manifest fails the whole build, and even the package whose own sources are good
        // must not have been written.
        EXPECT_FALSE(Files::exists(target / "Engines/diesel.assetBundles")) << k.name;
    }
}
