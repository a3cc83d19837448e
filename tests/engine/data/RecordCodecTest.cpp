/*
 * Round-trips records through encodeRecord and decodeRecord, then gives the decoder outdated,
 * damaged and hand-built bytes that it has to refuse by returning an error. Each sample type
 * passes its members, with their names, to a visitor through `fields`, and the registry ties the
 * type to the class name stored in the bytes. The registry is shared by the whole process, so the
 * fixture resets and refills it around each test, and a type has to be registered before it is
 * encoded. Valid bytes come from encoding a sample player, while most malformed ones are put
 * together with record::Writer.
 */
#include "engine/data/RecordCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"

using namespace engine;
using record::Tag;

namespace {

// Neither value is zero, so a Livery that came back zeroed would equal neither of them.
enum class Livery { Plain = 1, Striped = 7 };

// Held by value in `main` and `garage` and by shared_ptr in `cars` and `spare`, so one class is
// tested both as a nested record and as a shared object. The tests brace-initialise it by
// position, so it has to stay an aggregate with `name` first.
struct Car {
    std::string name;
    std::int32_t seats = 0;
    template <class V>
    void fields(V& v) {
        // This string is the key stored in the bytes and matched on reading. Renaming the C++
        // member changes nothing, but changing the string turns the field in existing data into an
        // unknown one that is skipped.
        v("name", name);
        v("seats", seats);
    }
};

struct Train {
    std::string id;
    std::optional<std::string> nickname;
    Livery livery = Livery::Plain;
    std::vector<std::shared_ptr<Car>> cars;
    // Makes the type recursive, so that trains can form chains and, in the writer test, a cycle.
    std::shared_ptr<Train> next;
    template <class V>
    void fields(V& v) {
        v("id", id);
        v("nickname", nickname);
        v("livery", livery);
        v("cars", cars);
        v("next", next);
    }
};

// The initialisers are part of what is tested: a field absent from the bytes keeps them after
// decoding.
struct Player {
    bool flag = false;
    std::int32_t credits = 0;
    std::int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    // Stays unset in the sample while `empty` holds "", because a missing string and an empty one
    // must not come back as the same thing.
    std::optional<std::string> nothing;
    std::optional<std::string> empty;
    Livery livery = Livery::Plain;
    Timestamp lastPlayed;
    std::vector<int> ints;
    std::vector<bool> bools;
    std::vector<std::string> names;
    std::vector<std::vector<std::int64_t>> grid;
    Car main;
    std::vector<Car> garage;
    std::vector<std::shared_ptr<Train>> trains;
    std::shared_ptr<Train> current;
    std::shared_ptr<Car> spare;
    template <class V>
    void fields(V& v) {
        v("flag", flag);
        v("credits", credits);
        v("big", big);
        v("ratio", ratio);
        v("precise", precise);
        v("text", text);
        v("nothing", nothing);
        v("empty", empty);
        v("livery", livery);
        v("lastPlayed", lastPlayed);
        v("ints", ints);
        v("bools", bools);
        v("names", names);
        v("grid", grid);
        v("main", main);
        v("garage", garage);
        v("trains", trains);
        v("current", current);
        v("spare", spare);
    }
};

// An older shape of "Player": the fields it has that Player lacks must be skipped.
struct OldPlayer {
    std::int32_t credits = 0;
    std::vector<std::shared_ptr<Car>> retired;  // gone from Player, shares a car with `spare`
    std::vector<std::vector<std::string>> notes;
    Car main;
    std::shared_ptr<Car> spare;
    template <class V>
    void fields(V& v) {
        v("credits", credits);
        v("retired", retired);
        v("notes", notes);
        v("main", main);
        v("spare", spare);
    }
};

// A newer shape of "Car" with a field the file does not have.
struct NewCar {
    std::string name;
    // A default other than zero lets the test tell a kept initialiser from a zeroed member.
    std::int32_t wheels = 8;
    template <class V>
    void fields(V& v) {
        v("name", name);
        v("wheels", wheels);
    }
};

// Has a proper `fields` method but is not registered by any test, so a failure to encode or decode
// it comes from the registry alone.
struct Unlisted {
    int x = 0;
    template <class V>
    void fields(V& v) {
        v("x", x);
    }
};

// The names also appear in the expected error texts, such as "expected a Player, found a Car". A
// test that resets the registry has to register again before it goes on.
void registerAll() {
    RecordRegistry::registerRecord<Car>("Car");
    RecordRegistry::registerRecord<Train>("Train");
    RecordRegistry::registerRecord<Player>("Player");
}

struct RecordCodecTest : ::testing::Test {
    void SetUp() override {
        // Starts from an empty registry, because registering a known name for a different type
        // throws.
        RecordRegistry::reset();
        registerAll();
    }
    void TearDown() override { RecordRegistry::reset(); }

    // Builds a graph with four distinct shared objects: T1, T2, the shared car and "Other". The
    // shared car is pointed to from four places and T2 from three, so both the values and the
    // sharing can be checked after a round trip.
    static Player samplePlayer() {
        Player p;
        p.flag = true;
        p.credits = -123456;
        // All eight bytes differ, so a swapped or dropped byte changes the value.
        p.big = 0x123456789ABCDEF0LL;
        p.ratio = 0.1f;
        p.precise = -1e300;
        // The explicit length of 9 (4 + 1 + 4) keeps the zero byte and what follows it; without it
        // the string would end after "zero".
        p.text = std::string("zero\0byte", 9);
        p.empty = "";
        p.livery = Livery::Striped;
        p.lastPlayed = Timestamp::fromUnixSeconds(1'700'000'000);
        p.ints = {1, -2, 2147483647};
        p.bools = {true, false, true};
        p.names = {"", "a", "\xC3\xA9t\xC3\xA9"};
        p.grid = {{1, 2}, {}, {-3}};
        p.main = {"Main", 4};
        p.garage = {{"G1", 1}, {"G2", 2}};
        auto shared = std::make_shared<Car>(Car{"UniqueSharedCar", 60});
        auto t1 = std::make_shared<Train>();
        t1->id = "T1";
        t1->nickname = "first";
        // The null entry checks that an empty pointer keeps its place in the vector.
        t1->cars = {shared, std::make_shared<Car>(Car{"Other", 2}), nullptr};
        auto t2 = std::make_shared<Train>();
        t2->id = "T2";
        t2->livery = Livery::Striped;
        t2->cars = {shared, shared};
        // T2 is reached here first, while T1 is being written, so its later appearances in
        // `trains` and `current` are references back to it.
        t1->next = t2;
        p.trains = {t1, t2};
        p.current = t2;
        p.spare = shared;
        return p;
    }
};

// Counts the positions where `text` starts, overlaps included, because the search resumes one byte
// after each hit: "aa" in "aaa" counts 2. Keep `text` to ASCII, since unsigned bytes are compared
// with plain chars, which may be negative above 0x7F.
std::size_t occurrences(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    std::size_t n = 0;
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end(); ++it)
        ++n;
    return n;
}

}  // namespace

TEST_F(RecordCodecTest, RoundTripsEveryFieldType) {
    const Player p = samplePlayer();
    auto back = decodeRecord<Player>(encodeRecord(p));
    ASSERT_TRUE(back.ok()) << back.error();
    // The first dereference gives the pointer held by the result, the second the player itself.
    const Player& q = **back;
    EXPECT_EQ(q.flag, p.flag);
    EXPECT_EQ(q.credits, p.credits);
    EXPECT_EQ(q.big, p.big);
    // Compared exactly on purpose: 0.1f has no exact binary form, so a detour through rounded text
    // could show up here.
    EXPECT_EQ(q.ratio, p.ratio);
    EXPECT_EQ(q.precise, p.precise);
    EXPECT_EQ(q.text, p.text);
    EXPECT_EQ(q.nothing, std::nullopt);
    EXPECT_EQ(q.empty, std::optional<std::string>(""));
    EXPECT_EQ(q.livery, Livery::Striped);
    EXPECT_EQ(q.lastPlayed, p.lastPlayed);
    EXPECT_EQ(q.ints, p.ints);
    EXPECT_EQ(q.bools, p.bools);
    EXPECT_EQ(q.names, p.names);
    EXPECT_EQ(q.grid, p.grid);
    EXPECT_EQ(q.main.name, "Main");
    EXPECT_EQ(q.main.seats, 4);
    ASSERT_EQ(q.garage.size(), 2u);
    EXPECT_EQ(q.garage[1].name, "G2");
    ASSERT_EQ(q.trains.size(), 2u);
    EXPECT_EQ(q.trains[0]->nickname, std::optional<std::string>("first"));
    EXPECT_EQ(q.trains[1]->nickname, std::nullopt);
    EXPECT_EQ(q.trains[1]->livery, Livery::Striped);
    ASSERT_EQ(q.trains[0]->cars.size(), 3u);
    EXPECT_EQ(q.trains[0]->cars[1]->name, "Other");
    EXPECT_EQ(q.trains[0]->cars[2], nullptr);
}

TEST_F(RecordCodecTest, SharedObjectsAreWrittenOnceAndReadBackShared) {
    const Player p = samplePlayer();
    const auto bytes = encodeRecord(p);
    // The names are unique in the sample, so a second hit would mean that the object was written
    // again instead of referenced.
    EXPECT_EQ(occurrences(bytes, "UniqueSharedCar"), 1u);
    EXPECT_EQ(occurrences(bytes, "T2"), 1u);

    auto back = decodeRecord<Player>(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    const Player& q = **back;
    // Equal names would not prove sharing, so the checks below compare addresses.
    const Car* shared = q.trains[0]->cars[0].get();
    EXPECT_EQ(shared->name, "UniqueSharedCar");
    EXPECT_EQ(q.trains[1]->cars[0].get(), shared);
    EXPECT_EQ(q.trains[1]->cars[1].get(), shared);
    EXPECT_EQ(q.spare.get(), shared);
    EXPECT_EQ(q.trains[0]->next.get(), q.trains[1].get());
    EXPECT_EQ(q.current.get(), q.trains[1].get());
    // Guards against a decoder that hands out the same car for every pointer.
    EXPECT_NE(q.trains[0]->cars[1].get(), shared);
}

TEST_F(RecordCodecTest, MissingFieldsKeepDefaultsAndUnknownFieldsAreSkipped) {
    RecordRegistry::reset();
    RecordRegistry::registerRecord<Car>("Car");
    // OldPlayer takes the name "Player" so that its bytes look like an earlier save of that class.
    RecordRegistry::registerRecord<OldPlayer>("Player");
    OldPlayer old;
    old.credits = 77;
    auto car = std::make_shared<Car>(Car{"Kept", 3});
    // The cars become objects 0 ("Gone") and 1 ("Kept"). Player has no `retired`, yet the decoder
    // still has to keep the objects inside it, or the reference from `spare` would lead nowhere.
    old.retired = {std::make_shared<Car>(Car{"Gone", 1}), car};
    old.notes = {{"a", "b"}, {}};
    old.main = {"Main", 9};
    old.spare = car;  // written first inside `retired`, referenced here
    const auto bytes = encodeRecord(old);

    // A name can stand for only one type at a time, so the registry is emptied before "Car" and
    // "Player" get their new meanings.
    RecordRegistry::reset();
    RecordRegistry::registerRecord<NewCar>("Car");
    RecordRegistry::registerRecord<Train>("Train");
    RecordRegistry::registerRecord<Player>("Player");
    // Player has `spare` as shared_ptr<Car>; with NewCar registered as "Car" that no longer matches.
    auto mismatch = decodeRecord<Player>(bytes);
    EXPECT_FALSE(mismatch.ok());

    RecordRegistry::reset();
    registerAll();
    auto back = decodeRecord<Player>(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ((*back)->credits, 77);
    EXPECT_EQ((*back)->main.seats, 9);
    ASSERT_NE((*back)->spare, nullptr);
    EXPECT_EQ((*back)->spare->name, "Kept");
    // OldPlayer wrote neither `livery` nor `trains`, so both must still have their initial values.
    EXPECT_EQ((*back)->livery, Livery::Plain);
    EXPECT_TRUE((*back)->trains.empty());

    // A field added to a nested class keeps its default.
    RecordRegistry::reset();
    RecordRegistry::registerRecord<Car>("Car");
    // The bytes hold `seats`, which NewCar lacks, and have no `wheels`, so this one record covers
    // both a skipped and a missing field.
    const auto carBytes = encodeRecord(Car{"Old", 5});
    RecordRegistry::reset();
    RecordRegistry::registerRecord<NewCar>("Car");
    auto newCar = decodeRecord<NewCar>(carBytes);
    ASSERT_TRUE(newCar.ok()) << newCar.error();
    EXPECT_EQ((*newCar)->name, "Old");
    EXPECT_EQ((*newCar)->wheels, 8);
}

TEST_F(RecordCodecTest, RejectsEveryTruncationAndTrailingBytes) {
    const auto bytes = encodeRecord(samplePlayer());
    // Tries each strict prefix, from no bytes at all up to one byte short of the whole.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + n);
        EXPECT_FALSE(decodeRecord<Player>(part).ok())
            << "accepted " << n << " of " << bytes.size() << " bytes";
    }
    auto longer = bytes;
    longer.push_back(0);
    auto result = decodeRecord<Player>(longer);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("after the end marker"), std::string::npos) << result.error();
}

TEST_F(RecordCodecTest, SurvivesArbitraryByteChanges) {
    const auto bytes = encodeRecord(samplePlayer());
    int accepted = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // These are the edges of a byte's range, with and without the high bit, so tags, counts,
        // lengths and indices all get hit with extreme values.
        for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            auto changed = bytes;
            changed[i] = value;
            if (decodeRecord<Player>(changed).ok()) ++accepted;  // must not crash or hang
        }
    }
    EXPECT_GT(accepted, 0);  // changes inside values (numbers, text) still decode
}

namespace {

// Builds a hostile file by hand: the header, then a Player body written by `body`.
std::vector<std::uint8_t> craft(const std::function<void(record::Writer&)>& body,
                                const char* root = "Player") {
    // `body` writes only the fields. The root's class name goes before them and its end tag after
    // them, so a body must close the nested records it opens but not the root.
    record::Writer w;
    w.name(root);
    body(w);
    w.u8(static_cast<std::uint8_t>(Tag::End));
    return w.finish();
}
// Writes the tag and name that start a field. The caller adds the value, which for a vector is an
// element tag, a 32-bit count and then the elements.
void field(record::Writer& w, Tag tag, const char* name) {
    w.u8(static_cast<std::uint8_t>(tag));
    w.name(name);
}
// Starts an object that has not appeared before. It takes the next index, counted from 0, and
// stays open until `end` is called.
void pointerNew(record::Writer& w, const char* className) {
    w.u8(static_cast<std::uint8_t>(record::PointerKind::New));
    w.name(className);
}
void end(record::Writer& w) {
    w.u8(static_cast<std::uint8_t>(Tag::End));
}

struct Malformed {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;  // a fragment of the expected error
};

}  // namespace

TEST_F(RecordCodecTest, RejectsMalformedInput) {
    using W = record::Writer;
    auto valid = encodeRecord(samplePlayer());
    auto badMagic = valid;
    badMagic[0] = 'X';
    auto badVersion = valid;
    // Byte 4 holds the format version, which the error message is expected to quote.
    badVersion[4] = 2;
    // Has to precede the case list, because the list encodes an OldPlayer while it is being built.
    RecordRegistry::registerRecord<OldPlayer>("OldPlayer");

    // Each case is matched against a fragment of the error, often with the path to the fault, so a
    // case cannot pass by failing for some other reason.
    const std::vector<Malformed> cases = {
        {"wrong magic", badMagic, "no record header"},
        {"newer format", badVersion, "format version 2"},
        {"empty", {}, "no record header"},
        {"unknown root class", craft([](W&) {}, "Nope"), "unknown class 'Nope'"},
        {"wrong root class", encodeRecord(Car{"c", 1}), "expected a Player, found a Car"},
        {"other registered root", encodeRecord(OldPlayer{}), "expected a Player, found a OldPlayer"},
        {"wrong field type", craft([](W& w) { field(w, Tag::String, "credits"), w.string("x"); }),
         "credits: expected int32, found string"},
        {"wrong type deep inside", craft([](W& w) {
             // Opens trains[0] as a new Train and gives its `id` an integer, so the reported path
             // must include the element index.
             field(w, Tag::Vector, "trains");
             w.u8(static_cast<std::uint8_t>(Tag::Pointer));
             w.u32(1);
             pointerNew(w, "Train");
             field(w, Tag::Int32, "id");
             w.u32(5);
         }),
         "trains[0].id: expected string, found int32"},
        {"wrong vector element type", craft([](W& w) {
             // The count is 0, so the element type has to be checked even when there are no
             // elements to read.
             field(w, Tag::Vector, "ints");
             w.u8(static_cast<std::uint8_t>(Tag::String));
             w.u32(0);
         }),
         "ints: expected a vector of int32, found a vector of string"},
        {"huge vector count", craft([](W& w) {
             field(w, Tag::Vector, "ints");
             w.u8(static_cast<std::uint8_t>(Tag::Int32));
             w.u32(0xFFFFFFFFu);
         }),
         "too long"},
        {"count beyond the data", craft([](W& w) {
             // Claims 1000 strings but supplies the length of a single empty one, so the count has
             // to be compared with the bytes that are left.
             field(w, Tag::Vector, "names");
             w.u8(static_cast<std::uint8_t>(Tag::String));
             w.u32(1000);
             w.u32(0);
         }),
         "names: vector of 1000 elements runs past the end of data"},
        {"count beyond the data in a skipped field", craft([](W& w) {
             // Skipping a field must apply the same check, here to a claim of 1048576 doubles.
             field(w, Tag::Vector, "unknownField");
             w.u8(static_cast<std::uint8_t>(Tag::Double));
             w.u32(0x00100000u);
         }),
         "runs past the end of data"},
        {"huge string length", craft([](W& w) {
             field(w, Tag::String, "text");
             w.u32(0xFFFFFFF0u);
         }),
         "too long"},
        {"unknown class inside", craft([](W& w) {
             field(w, Tag::Pointer, "current");
             pointerNew(w, "Wagon");
             end(w);
         }),
         "current: unknown class 'Wagon'"},
        {"unknown class in a skipped field", craft([](W& w) {
             // Player has no such field, yet its class name still has to be known, because
             // skipping a record does not excuse it from that check.
             field(w, Tag::Record, "unknownField");
             w.name("Wagon");
             end(w);
         }),
         "unknown class 'Wagon'"},
        {"nested record of another class", craft([](W& w) {
             field(w, Tag::Record, "main");
             w.name("Train");
             end(w);
         }),
         "main: expected class Car, found Train"},
        {"pointer of another class", craft([](W& w) {
             field(w, Tag::Pointer, "spare");
             pointerNew(w, "Train");
             end(w);
         }),
         "spare: expected class Car, found Train"},
        {"bad reference index", craft([](W& w) {
             field(w, Tag::Pointer, "current");
             w.u8(static_cast<std::uint8_t>(record::PointerKind::Shared));
             w.u32(5);
         }),
         "current: bad object reference 5"},
        {"reference to an object of another class", craft([](W& w) {
             // The Train is closed and becomes object 0. The index is therefore valid, and only
             // the class is wrong for `spare`.
             field(w, Tag::Pointer, "current");
             pointerNew(w, "Train");
             end(w);
             field(w, Tag::Pointer, "spare");
             w.u8(static_cast<std::uint8_t>(record::PointerKind::Shared));
             w.u32(0);
         }),
         "spare: expected class Car, found a shared Train"},
        {"cycle", craft([](W& w) {
             // Object 0 is still open when its own `next` refers to it, which is what sets this
             // apart from a plain shared reference.
             field(w, Tag::Pointer, "current");
             pointerNew(w, "Train");
             field(w, Tag::Pointer, "next");
             w.u8(static_cast<std::uint8_t>(record::PointerKind::Shared));
             w.u32(0);
             end(w);
         }),
         "current.next: object 0 refers back to itself"},
        {"bad pointer kind", craft([](W& w) {
             field(w, Tag::Pointer, "current");
             w.u8(7);
         }),
         "bad pointer kind 7"},
        {"bad bool", craft([](W& w) {
             field(w, Tag::Bool, "flag");
             w.u8(2);
         }),
         "flag: bad bool value 2"},
        {"bad null flag", craft([](W& w) {
             field(w, Tag::NullableString, "nothing");
             w.u8(3);
         }),
         "nothing: bad null flag 3"},
        {"unknown type tag", craft([](W& w) { w.u8(99); }), "unknown type tag 99"},
        {"bad name number", craft([](W& w) { w.u8(static_cast<std::uint8_t>(Tag::Int32)), w.varint(40); }),
         "bad name number 39"},
        {"overlong name", craft([](W& w) {
             // Number 0 introduces a new name, followed by its length. Higher numbers refer to
             // earlier names counted from 1, which is why 40 is reported as name 39 in the case
             // above.
             w.u8(static_cast<std::uint8_t>(Tag::Int32));
             w.varint(0);
             w.varint(100000);
         }),
         "name of 100000 bytes is too long"},
        {"nested too deeply", craft([](W& w) {
             // Each round declares a vector with one element that is itself a vector, so the
             // skipping code would go 200 levels deep if nothing stopped it.
             field(w, Tag::Vector, "unknownField");
             for (int i = 0; i < 200; ++i) {
                 w.u8(static_cast<std::uint8_t>(Tag::Vector));
                 w.u32(1);
             }
             w.u8(static_cast<std::uint8_t>(Tag::Int32));
             w.u32(0);
         }),
         "nested too deeply"},
    };
    for (const Malformed& c : cases) {
        auto result = decodeRecord<Player>(c.bytes);
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_NE(result.error().find(c.error), std::string::npos) << c.what << ": " << result.error();
    }
}

TEST_F(RecordCodecTest, KeepsToTheGivenLimits) {
    const auto bytes = encodeRecord(samplePlayer());
    DecodeLimits objects;
    // The sample has four shared objects, so decoding has to stop partway.
    objects.maxObjects = 2;
    auto few = decodeRecord<Player>(bytes, objects);
    ASSERT_FALSE(few.ok());
    EXPECT_NE(few.error().find("too many objects"), std::string::npos) << few.error();

    DecodeLimits elements;
    // No single vector in the sample has more than 3 elements, but `ints` and `bools` together
    // already have 6. The limit therefore has to apply to the running total.
    elements.maxTotalCount = 5;
    auto many = decodeRecord<Player>(bytes, elements);
    ASSERT_FALSE(many.ok());
    EXPECT_NE(many.error().find("too many vector elements"), std::string::npos) << many.error();

    DecodeLimits size;
    // The limit is inclusive: one byte less than the data is refused, the exact size is accepted.
    size.maxBytes = bytes.size() - 1;
    EXPECT_FALSE(decodeRecord<Player>(bytes, size).ok());
    size.maxBytes = bytes.size();
    EXPECT_TRUE(decodeRecord<Player>(bytes, size).ok());
}

TEST_F(RecordCodecTest, WriterCutsCyclesAndRefusesUnregisteredClasses) {
    auto loop = std::make_shared<Train>();
    loop->id = "loop";
    // The train owns itself from here on, so `next` has to be reset below or it would never be
    // freed.
    loop->next = loop;
    Player p;
    p.current = loop;
    LogCapture log;
    auto back = decodeRecord<Player>(encodeRecord(p));
    loop->next.reset();
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ((*back)->current->id, "loop");
    // The writer stores a null pointer where the cycle closes and logs an error, so the rest of
    // the player survives.
    EXPECT_EQ((*back)->current->next, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "refers back to itself"));

    // Encoding an unregistered class throws, whereas decoding into one only returns a failed
    // result.
    EXPECT_THROW(encodeRecord(Unlisted{}), std::logic_error);
    EXPECT_FALSE(decodeRecord<Unlisted>(encodeRecord(Car{})).ok());
}

TEST_F(RecordCodecTest, RegistryRefusesSecondMeanings) {
    EXPECT_NO_THROW(RecordRegistry::registerRecord<Car>("Car"));  // the same again
    // The binding is one to one: a name cannot take a second type, and, on the next line, a type
    // cannot take a second name.
    EXPECT_THROW(RecordRegistry::registerRecord<Train>("Car"), std::logic_error);
    EXPECT_THROW(RecordRegistry::registerRecord<Car>("Coach"), std::logic_error);
    EXPECT_TRUE(RecordRegistry::isRegistered("Car"));
    EXPECT_FALSE(RecordRegistry::isRegistered("Coach"));
    EXPECT_EQ(RecordRegistry::find<Train>()->name, "Train");
}
