/*
 * Builds the world round a finished track network: bridges, tunnels, rails, platforms, boards,
 * ground, trees and houses under one root object, and fills the station scenery entries. run fixes
 * the order, and later steps use what earlier ones leave behind: the track table, the spans and
 * waters from structures, the line samples made for the ground, and the sign posts gathered until
 * the end. Most repeated pieces are collected as instance lists and drawn in chunks. fail ends the
 * build with an exception. install connects all this to the route builder through RouteWorldHook.
 */
#include "game/scenery/WorldBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/data/Prefs.h"
#include "engine/physics/Collider.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextTexture.h"
#include "game/scenery/Bound.h"
#include "game/scenery/RouteWorldHook.h"
#include "game/scenery/SceneryKit.h"
#include "game/scenery/SceneryPrefabs.h"
#include "game/scenery/SignText.h"
#include "game/scenery/TerrainTransparency.h"
#include "game/track/AssetDetail.h"
#include "game/track/SoundObjectData.h"
#include "game/track/StationAssets.h"

namespace {

using engine::Color;
using engine::MeshInstance;
using scenery::TrackFrame;

// Rails hang below the track's spline: their top is at its height and their foot 0.16 lower.
// Sleepers, ballast and ground bed are stacked down from there.
constexpr float kRailHeight = 0.16f;
constexpr float kRailStep = 4.0f;
constexpr float kBallastStep = 4.0f;
constexpr float kTrackChunk = 1500.0f;  // rails, sleepers and ballast: one draw per kind and square
constexpr float kTile = 512.0f;
constexpr int kTileResolution = 65;  // 8 units between samples
// The ground cut out at a tunnel mouth: across the track and along it from the portal.
constexpr float kPortalHalfWidth = 6.0f;
// Both are half lengths, so the cut is 12 wide and 24 long. That is large enough for some of the
// ground's samples, 8 apart, to fall into it.
constexpr float kPortalReach = 12.0f;
constexpr float kGroundReach = 380.0f;  // ground is made this far from the line
constexpr float kCell = 50.0f;          // the line's samples are kept in cells of this size

enum class Under { plain, bridge, tunnel };

struct LineSample {
    glm::vec3 point;
    Under under = Under::plain;
};

// The line's points in cells, for "how far is the nearest track and how high is it".
class LineIndex {
  public:
    void add(const LineSample& s) {
        // The first sample sets both corners. Starting from the default zero would stretch the box
        // to the origin. The y of these 2D corners is the world's z.
        lo_ = samples_.empty() ? glm::vec2(s.point.x, s.point.z)
                               : glm::min(lo_, glm::vec2(s.point.x, s.point.z));
        hi_ = samples_.empty() ? glm::vec2(s.point.x, s.point.z)
                               : glm::max(hi_, glm::vec2(s.point.x, s.point.z));
        samples_.push_back(s);
        sumY_ += s.point.y;
        cells_.clear();  // made again on the next query
    }
    bool empty() const { return samples_.empty(); }
    glm::vec2 lo() const { return lo_; }
    glm::vec2 hi() const { return hi_; }
    float meanY() const { return samples_.empty() ? 0.0f : sumY_ / static_cast<float>(samples_.size()); }
    // floor, not a plain cast, so that -10 falls in cell -1 and 10 in cell 0; a cast would put
    // both in cell 0.
    static int cellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
    bool occupied(int cx, int cz) const { return !cell(cx, cz).empty(); }

    // The nearest sample within `reach` (none: nullptr) and its horizontal distance.
    const LineSample* nearest(float x, float z, float reach, float& distance) const {
        const LineSample* best = nullptr;
        // Starting from reach squared makes the strict comparison below refuse samples at reach or
        // farther. If none is nearer, the function returns nullptr and sets distance to reach, a
        // value groundAt goes on to use.
        float bestD2 = reach * reach;
        int cx = cellOf(x), cz = cellOf(z);
        int rings = static_cast<int>(std::ceil(reach / kCell));
        for (int r = 0; r <= rings; ++r) {
            // Samples of ring r are at least (r - 1) cells away: stop once they cannot be nearer.
            float ringNear = static_cast<float>(r - 1) * kCell;
            if (best && r > 0 && ringNear * ringNear > bestD2) break;
            for (int dz = -r; dz <= r; ++dz) {
                // Walks just the edge of the ring: the first and last rows cell by cell, the rows
                // between in one jump from left to right. For r = 2 that is 5 + 2 + 2 + 2 + 5 = 16
                // cells. Ring 0 is the point's own cell, with step 1.
                int step = (dz == -r || dz == r) ? 1 : 2 * r;
                for (int dx = -r; dx <= r; dx += std::max(1, step)) {
                    for (std::size_t i : cell(cx + dx, cz + dz)) {
                        glm::vec2 d(samples_[i].point.x - x, samples_[i].point.z - z);
                        float d2 = glm::dot(d, d);
                        if (d2 < bestD2) {
                            bestD2 = d2;
                            best = &samples_[i];
                        }
                    }
                }
            }
        }
        distance = std::sqrt(bestD2);
        return best;
    }

  private:
    // A dense grid over the samples' box and a margin.
    static constexpr int kMargin = 24;
    // Builds the grid on first use after an add. Cells outside it share one empty list, so callers
    // may ask for any cell. The returned reference ends with the next add.
    const std::vector<std::size_t>& cell(int cx, int cz) const {
        static const std::vector<std::size_t> none;
        if (cells_.empty()) index();
        int x = cx - x0_, z = cz - z0_;
        if (x < 0 || z < 0 || x >= w_ || z >= h_) return none;
        return cells_[static_cast<std::size_t>(z) * w_ + x];
    }
    // Puts sample numbers, not copies, into a row-major grid. With samples from x 0 to 1000, x0_
    // is -24 and w_ is 20 + 24 + 24 + 1 = 69. Subtracting x0_ and z0_ keeps the indexes from going
    // negative.
    void index() const {
        x0_ = cellOf(lo_.x) - kMargin;
        z0_ = cellOf(lo_.y) - kMargin;
        w_ = cellOf(hi_.x) + kMargin - x0_ + 1;
        h_ = cellOf(hi_.y) + kMargin - z0_ + 1;
        cells_.assign(static_cast<std::size_t>(w_) * h_, {});
        for (std::size_t i = 0; i < samples_.size(); ++i)
            cells_[static_cast<std::size_t>(cellOf(samples_[i].point.z) - z0_) * w_ +
                   (cellOf(samples_[i].point.x) - x0_)]
                .push_back(i);
    }
    // nearest returns pointers into this vector, so they stay valid only until the next add.
    std::vector<LineSample> samples_;
    mutable std::vector<std::vector<std::size_t>> cells_;
    mutable int x0_ = 0, z0_ = 0, w_ = 0, h_ = 0;
    glm::vec2 lo_{0.0f}, hi_{0.0f};
    float sumY_ = 0.0f;
};

// An S-shaped step from 0 at a to 1 at b, level at both ends so that slopes join without a kink.
// smooth(25, 380, 202.5) is 0.5. a and b must differ.
float smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Rolling hills in [-1, 1].
float hills(float x, float z) {
    return 0.5f * std::sin(x * 0.0071f + 1.3f) * std::cos(z * 0.0053f) +
           0.3f * std::sin(x * 0.017f + z * 0.011f) + 0.2f * std::sin(z * 0.023f - x * 0.009f + 0.7f);
}

// What groundAt finds for one spot. The default distance stands for no track within reach and
// counts as far away in groundColor.
struct Ground {
    float height = 0.0f;
    float distance = 1e9f;  // to the nearest track
    Under under = Under::plain;
};

// One build of a route's world. It holds references to the description and network, so both must
// outlive it; build makes a temporary and runs it once. Running it twice would add the same spans
// and structures again.
class Build {
  public:
    Build(const RouteDescription& route, const BuiltRoute& net, engine::Object* parent,
          const WorldOptions& options, StationAssets* stations)
        : route_(route), net_(net), parent_(parent), options_(options), stations_(stations) {}

    engine::Object* run() {
        root_ = engine::createObject(WorldBuilder::kRootName, parent_);
        for (TrackType* t : net_.network.tracks)
            if (t->track) tracks_[t->object().name] = t->track.get();
        // Has to precede the ground and the scattering: underAt reads the spans it records, and
        // dry reads its waters.
        structures();
        track();
        platforms();
        boards();
        distanceBoards();
        if (options_.ground) ground();
        scatter();
        if (options_.stationScenery) stationScenery();
        // Last, because name boards, speed boards and distance boards add their posts to one
        // shared list, which is emptied here.
        posts();
        return root_;
    }

  private:
    [[noreturn]] void fail(const std::string& object, const std::string& rule, const std::string& detail) {
        throw RouteBuildError(RouteError{object, rule, detail});
    }

    const engine::Spline& trackNamed(const std::string& owner, const std::string& name) {
        auto it = tracks_.find(name);
        if (it == tracks_.end())
            fail(owner, "items lie on a described main track", "unknown track '" + name + "'");
        return *it->second;
    }

    float resolve(const std::string& owner, const engine::Spline& spline, const RoutePosition& at) {
        float p = at.resolve(spline.length());
        // Written as a negated condition so that NaN fails too: comparisons with it are false.
        if (!(p >= 0.0f && p <= spline.length()))
            fail(owner, "items lie on their track", "position " + std::to_string(p) + " is off the track");
        return p;
    }

    std::shared_ptr<engine::Material> mat(const std::string& name, const Color& c,
                                          const Color& emission = engine::colors::black) {
        return scenery::material(*root_, name, c, emission);
    }

    engine::Object* group(const std::string& name) {
        engine::Object* g = root_->child(name);
        return g ? g : engine::createObject(name, root_);
    }

    // --- bridges and tunnels

    struct Span {
        // Points into the route description. from is less than to, as structures sorts the two
        // before storing them.
        const RouteStructure* structure;
        std::string track;
        float from, to;
    };

    // Both ends of a span count as inside. Where spans overlap, the first one described wins.
    Under underAt(const std::string& track, float s) const {
        for (const Span& span : spans_)
            if (span.track == track && s >= span.from && s <= span.to)
                return span.structure->kind == RouteStructureKind::bridge ? Under::bridge : Under::tunnel;
        return Under::plain;
    }

    void structures() {
        engine::Object* holder = group("Structures");
        for (const RouteStructure& st : route_.structures) {
            const engine::Spline& spline = trackNamed(st.name, st.track);
            float a = resolve(st.name, spline, st.from), b = resolve(st.name, spline, st.to);
            // A structure may be described from either end: 300 to 120 becomes a = 120, b = 300.
            // What remains to refuse is a span shorter than 1.
            if (b < a) std::swap(a, b);
            if (b - a < 1.0f) fail(st.name, "a bridge or tunnel has a length", "'to' is not after 'from'");
            spans_.push_back({&st, st.track, a, b});
            engine::Object* o = engine::createObject(st.name, holder);
            if (st.kind == RouteStructureKind::bridge)
                bridge(*o, spline, a, b);
            else
                tunnel(*o, spline, a, b);
            zone(*o, spline, a, b,
                 st.kind == RouteStructureKind::bridge ? boundState::bridge : boundState::tunnel);
        }
    }

    // Lays a box, aligned with the world's axes, round the stretch. For a straight track along z
    // from 0 to 100 at height 10 it runs from (-8, 8, -8) to (8, 19, 108), so its size is (16, 11,
    // 116). A curved or slanting stretch gets a box wider than the track itself.
    void zone(engine::Object& owner, const engine::Spline& spline, float a, float b, boundState state) {
        glm::vec3 lo = spline.pointAt(a), hi = lo;
        for (float s = a; s <= b; s += 5.0f) {
            lo = glm::min(lo, spline.pointAt(s));
            hi = glm::max(hi, spline.pointAt(s));
        }
        lo = glm::min(lo, spline.pointAt(b)) - glm::vec3(8.0f, 2.0f, 8.0f);
        hi = glm::max(hi, spline.pointAt(b)) + glm::vec3(8.0f, 9.0f, 8.0f);
        engine::Object* z = engine::createObject("Zone", &owner);
        z->transform.localPosition = (lo + hi) * 0.5f;
        z->addComponent<Bound>()->state = state;
        auto* box = z->addComponent<engine::BoxCollider>();
        box->size = hi - lo;
        box->isTrigger = true;
        // The zone's renderer gives its extent to the sounds; it is never drawn.
        auto* r = z->addComponent<engine::Renderer>();
        r->mesh = engine::Mesh::box(hi - lo);
        r->setEnabled(false);
        z->addComponent<SoundObjectData>()->soundType =
            state == boundState::tunnel ? Sound_Type::Tunnel : Sound_Type::Bridge;
    }

    // The bridge is laid out by depth below the rails: deck from -0.8 to -1.8, just under the
    // ballast; parapets from -0.7 to 0.7, set 2.7 to each side; piers from -1.8 downwards; water
    // at -13. Deck and parapets follow the track in pieces of up to 5.
    void bridge(engine::Object& o, const engine::Spline& spline, float a, float b) {
        std::vector<MeshInstance> deck, parapets, piers;
        const Color stone{0.62f, 0.58f, 0.52f, 1.0f};
        for (float s = a; s < b; s += 5.0f) {
            float e = std::min(b, s + 5.0f);
            TrackFrame f0 = scenery::frameAt(spline, s), f1 = scenery::frameAt(spline, e);
            glm::vec3 down(0.0f, -1.3f, 0.0f);
            deck.push_back(scenery::beam(f0.point + down, f1.point + down, 5.6f, 1.0f));
            for (float side : {-1.0f, 1.0f})
                parapets.push_back(scenery::beam(f0.point + f0.right * (2.7f * side) + glm::vec3(0, 0.0f, 0),
                                                 f1.point + f1.right * (2.7f * side), 0.3f, 1.4f));
        }
        // One span for about every 28 units. A length of 100 gives round(3.57) = 4 spans and piers
        // at 25, 50 and 75; a length of 30 gives one span and no pier.
        int spans = std::max(1, static_cast<int>(std::round((b - a) / 28.0f)));
        for (int i = 1; i < spans; ++i) {
            TrackFrame f =
                scenery::frameAt(spline, a + (b - a) * static_cast<float>(i) / static_cast<float>(spans));
            MeshInstance pier;
            // The pier is 18 high, so its centre at -10.8 puts its top at -1.8, against the
            // underside of the deck.
            pier.position = f.point + glm::vec3(0.0f, -10.8f, 0.0f);
            pier.rotation = scenery::yawTo(f.forward);
            pier.scale = {4.2f, 18.0f, 3.0f};
            pier.color = stone;
            piers.push_back(pier);
        }
        engine::Mesh unit = engine::Mesh::box(glm::vec3(1.0f));
        scenery::instancedChunks(o, "Deck", unit, mat("Scenery Bridge", stone), std::move(deck));
        scenery::instancedChunks(o, "Parapets", unit, mat("Scenery Bridge", stone), std::move(parapets));
        scenery::instancedChunks(o, "Piers", unit, mat("Scenery Bridge", stone), std::move(piers));
        // The water below.
        TrackFrame mid = scenery::frameAt(spline, (a + b) * 0.5f);
        // Taken from the lower end, so that on a slope the water stays at least 13 below both
        // ends. groundAt digs the valley to 15 below the track, which leaves this plane 2 above
        // its floor on a level bridge.
        float low = std::min(spline.pointAt(a).y, spline.pointAt(b).y);
        scenery::part(o, "Water", engine::Mesh::plane(70.0f, b - a + 30.0f),
                      mat("Scenery Water", {0.20f, 0.38f, 0.52f, 1.0f}),
                      glm::vec3(mid.point.x, low - 13.0f, mid.point.z), scenery::yawTo(mid.forward));
        waters_.push_back({mid.point, (b - a) * 0.5f + 20.0f});
    }

    // The tube has walls centred at 3.4 to each side and 0.6 thick, which leaves 6.2 clear between
    // them; they stand from -0.6 to 5.8. The roof, from 5.6 to 6.4, overlaps their tops by 0.2 so
    // that no gap shows, and its width of 7.4 ends flush with their outer faces.
    void tunnel(engine::Object& o, const engine::Spline& spline, float a, float b) {
        std::vector<MeshInstance> walls;
        const Color concrete{0.45f, 0.44f, 0.42f, 1.0f};
        for (float s = a; s < b; s += 5.0f) {
            float e = std::min(b, s + 5.0f);
            TrackFrame f0 = scenery::frameAt(spline, s), f1 = scenery::frameAt(spline, e);
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 up(0.0f, 2.6f, 0.0f);
                walls.push_back(scenery::beam(f0.point + f0.right * (3.4f * side) + up,
                                              f1.point + f1.right * (3.4f * side) + up, 0.6f, 6.4f));
            }
            glm::vec3 roof(0.0f, 6.0f, 0.0f);
            walls.push_back(scenery::beam(f0.point + roof, f1.point + roof, 7.4f, 0.8f));
        }
        scenery::instancedChunks(o, "Tube", engine::Mesh::box(glm::vec3(1.0f)),
                                 mat("Scenery Tunnel", concrete), std::move(walls));
        // A portal at each end: two piers and a lintel in a face wall.
        auto portalMat = mat("Scenery Portal", {0.55f, 0.52f, 0.47f, 1.0f});
        for (float s : {a, b}) {
            TrackFrame f = scenery::frameAt(spline, s);
            engine::Object* p = engine::createObject(s == a ? "Portal A" : "Portal B", &o);
            p->transform.localPosition = f.point;
            p->transform.localRotation = scenery::yawTo(f.forward);
            // Each side wall covers 3.5 to 12.5 from the middle, and the lintel fills the gap
            // above 6.4, the top of the tube's roof. That leaves an opening 7 wide, and all three
            // end at height 12.
            scenery::part(*p, "Left", engine::Mesh::box({9.0f, 14.0f, 1.6f}), portalMat, {-8.0f, 5.0f, 0.0f});
            scenery::part(*p, "Right", engine::Mesh::box({9.0f, 14.0f, 1.6f}), portalMat, {8.0f, 5.0f, 0.0f});
            scenery::part(*p, "Lintel", engine::Mesh::box({7.0f, 5.6f, 1.6f}), portalMat, {0.0f, 9.2f, 0.0f});
        }
    }

    // --- rails, sleepers, ballast and buffer stops

    void track() {
        engine::Object* holder = group("Track");
        std::vector<MeshInstance> rails, sleepers, ballast, bufferBeams, bufferFrames;
        // Described tracks come with their names, switch splines with an empty one. The name
        // decides below whether a spline gets buffer stops, so a switch never does.
        std::vector<std::pair<std::string, const engine::Spline*>> splines(tracks_.begin(), tracks_.end());
        for (ConnectingTrack* sw : net_.network.switches)
            if (sw->spline && sw->spline->pointCount() >= 2)
                splines.emplace_back(std::string(), sw->spline.get());
        for (const auto& [name, spline] : splines) {
            const float length = spline->length();
            if (length < 0.5f) continue;
            // Rails in pieces, each from one sample to the next on both sides.
            int n = std::max(1, static_cast<int>(std::ceil(length / kRailStep)));
            TrackFrame prev = scenery::frameAt(*spline, 0.0f);
            for (int i = 1; i <= n; ++i) {
                TrackFrame f =
                    scenery::frameAt(*spline, length * static_cast<float>(i) / static_cast<float>(n));
                for (float side : {-0.5f, 0.5f}) {
                    // Half the rail's height down, which puts the running surface exactly on the
                    // spline.
                    glm::vec3 off(0.0f, -kRailHeight * 0.5f, 0.0f);
                    rails.push_back(scenery::beam(
                        prev.point + prev.right * (WorldBuilder::kGauge * side) + off,
                        f.point + f.right * (WorldBuilder::kGauge * side) + off, 0.075f, kRailHeight));
                }
                prev = f;
            }
            int m = std::max(1, static_cast<int>(std::floor(length / WorldBuilder::kSleeperSpacing)));
            for (int i = 0; i <= m; ++i) {
                // Sleepers start half a spacing in. The loop runs one step past the last full
                // spacing, and min moves that sleeper back to the track's end: on a track of 10
                // spacings, i = 9 gives 9.5 and i = 10 gives 10 instead of 10.5.
                float s = std::min(length, (static_cast<float>(i) + 0.5f) * WorldBuilder::kSleeperSpacing);
                TrackFrame f = scenery::frameAt(*spline, s);
                MeshInstance sl;
                sl.position = f.point + glm::vec3(0.0f, -kRailHeight - 0.07f, 0.0f);
                sl.rotation = scenery::yawTo(f.forward);
                float shade = 0.9f + 0.2f * scenery::hash01(f.point.x, f.point.z);
                sl.color = Color(shade, shade, shade, 1.0f);
                sleepers.push_back(sl);
            }
            int k = std::max(1, static_cast<int>(std::ceil(length / kBallastStep)));
            prev = scenery::frameAt(*spline, 0.0f);
            for (int i = 1; i <= k; ++i) {
                TrackFrame f =
                    scenery::frameAt(*spline, length * static_cast<float>(i) / static_cast<float>(k));
                // The ballast reaches from -0.27 to -0.77. Its top covers the lowest 0.03 of the
                // sleepers, which end at -0.30, and its bottom lies just above the ground bed at
                // -0.8.
                glm::vec3 down(0.0f, -0.52f, 0.0f);
                ballast.push_back(scenery::beam(prev.point + down, f.point + down, 3.6f, 0.5f));
                prev = f;
            }
            if (!name.empty()) bufferStops(name, *spline, bufferBeams, bufferFrames);
        }
        engine::Mesh unit = engine::Mesh::box(glm::vec3(1.0f));
        scenery::instancedChunks(*holder, "Rails", unit, mat("Scenery Rail", {0.42f, 0.29f, 0.21f, 1.0f}),
                                 std::move(rails), kTrackChunk);
        scenery::instancedChunks(*holder, "Sleepers", engine::Mesh::box({2.5f, 0.14f, 0.24f}),
                                 mat("Scenery Sleeper", {0.66f, 0.65f, 0.62f, 1.0f}), std::move(sleepers),
                                 kTrackChunk);
        scenery::instancedChunks(*holder, "Ballast", unit,
                                 mat("Scenery Ballast", {0.52f, 0.50f, 0.47f, 1.0f}), std::move(ballast),
                                 kTrackChunk);
        scenery::instancedChunks(*holder, "Buffer Stop Beams", engine::Mesh::box({2.6f, 0.45f, 0.35f}),
                                 mat("Scenery Buffer Beam", {0.80f, 0.12f, 0.10f, 1.0f}),
                                 std::move(bufferBeams));
        scenery::instancedChunks(*holder, "Buffer Stop Frames", unit,
                                 mat("Scenery Buffer Frame", {0.15f, 0.15f, 0.15f, 1.0f}),
                                 std::move(bufferFrames));
    }

    // A buffer stop at each end of a track where no switch joins it.
    void bufferStops(const std::string& name, const engine::Spline& spline, std::vector<MeshInstance>& beams,
                     std::vector<MeshInstance>& frames) {
        const float length = spline.length();
        for (bool atEnd : {false, true}) {
            float s = atEnd ? length : 0.0f;
            bool joined = false;
            // An end counts as joined when a track-change item connected to this spline lies
            // within 2 of it, so a switch need not sit exactly at the end.
            for (TrackItem* item : net_.network.items)
                if (item->trackItemType == TrackItemType::trackchange && item->connected_track &&
                    item->connected_track.get() == &spline && std::abs(item->track_position - s) < 2.0f)
                    joined = true;
            if (joined) continue;
            TrackFrame f = scenery::frameAt(spline, std::clamp(atEnd ? s - 1.5f : s + 1.5f, 0.0f, length));
            glm::vec3 outward = atEnd ? f.forward : -f.forward;
            MeshInstance beam;
            beam.position = f.point + glm::vec3(0.0f, 0.75f, 0.0f);
            beam.rotation = scenery::yawTo(outward);
            beams.push_back(beam);
            for (float side : {-0.8f, 0.8f}) {
                // Each side has an upright at the beam and a slanting strut, whose foot is 1.6
                // further out, towards the end of the track, so that it props the beam from
                // behind.
                glm::vec3 foot = f.point + f.right * side + outward * 1.6f + glm::vec3(0.0f, -0.2f, 0.0f);
                glm::vec3 top = f.point + f.right * side + glm::vec3(0.0f, 0.8f, 0.0f);
                frames.push_back(scenery::beam(foot, top, 0.2f, 0.2f));
                frames.push_back(
                    scenery::beam(f.point + f.right * side + glm::vec3(0.0f, -0.2f, 0.0f), top, 0.2f, 0.2f));
            }
            bufferStopCount_++;
            (void)name;
        }
    }

    // --- platforms, name boards and the people's places

    static float sideSign(PlatFormPosition side) { return side == PlatFormPosition::left ? -1.0f : 1.0f; }

    void platforms() {
        engine::Object* holder = group("Platforms");
        auto surface = mat("Scenery Platform", {0.66f, 0.64f, 0.60f, 1.0f});
        auto edge = mat("Scenery Platform Edge", {0.95f, 0.85f, 0.15f, 1.0f});
        for (const RoutePlatform& p : route_.platforms) {
            std::string owner =
                "station " + std::to_string(p.station) + " platform " + std::to_string(p.platform);
            const engine::Spline& spline = trackNamed(owner, p.track);
            // Without stops nothing tells where the platform lies. The track is looked up first,
            // so an unknown name is still reported.
            if (p.stops.empty()) continue;
            float lo = spline.length(), hi = 0.0f;
            for (const RouteStop& stop : p.stops) {
                float s = resolve(owner, spline, stop.at);
                lo = std::min(lo, s);
                hi = std::max(hi, s);
            }
            lo = std::max(0.0f, lo - WorldBuilder::kPlatformMargin);
            hi = std::min(spline.length(), hi + WorldBuilder::kPlatformMargin);
            const RouteStation* station = route_.station(p.station);
            std::string stationName = station ? station->name : "Station " + std::to_string(p.station);
            engine::Object* o = engine::createObject(stationName + " P" + std::to_string(p.platform), holder);
            // An island is treated as a right-hand platform for its edge line, places and boards;
            // its left half is added further down as a mirrored ribbon.
            float sign = p.side == PlatFormPosition::both ? 1.0f : sideSign(p.side);
            std::vector<glm::vec3> top, line;
            // Points every 5 along the stretch, with the end always included: 100 to 112 gives
            // 100, 105, 110 and 112. The test comes after the push, so even a stretch of no length
            // gets one point.
            for (float s = lo;; s = std::min(hi, s + 5.0f)) {
                glm::vec3 pt = spline.pointAt(s);
                top.push_back(pt + glm::vec3(0.0f, WorldBuilder::kPlatformHeight, 0.0f));
                line.push_back(pt + glm::vec3(0.0f, WorldBuilder::kPlatformHeight + 0.01f, 0.0f));
                if (s >= hi) break;
            }
            float centre = sign * (WorldBuilder::kPlatformEdge + WorldBuilder::kPlatformWidth * 0.5f);
            auto* body = o->addComponent<engine::Renderer>();
            body->mesh = engine::Mesh::ribbon(top, WorldBuilder::kPlatformWidth,
                                              WorldBuilder::kPlatformHeight + 0.6f, centre);
            body->setSharedMaterial(surface);
            engine::Renderer* line0 = scenery::part(
                *o, "Edge Line",
                engine::Mesh::ribbon(line, 0.3f, 0.02f, sign * (WorldBuilder::kPlatformEdge + 0.35f)), edge,
                {});
            line0->castShadows = false;
            if (p.side == PlatFormPosition::both) {
                // An island: the same platform on the other side too.
                scenery::part(*o, "Other Side",
                              engine::Mesh::ribbon(top, WorldBuilder::kPlatformWidth,
                                                   WorldBuilder::kPlatformHeight + 0.6f, -centre),
                              surface, {});
            }
            // The people's places along the platform, and the boards with the station's name.
            engine::Object* idle = engine::createObject("Idle Positions", o);
            for (int i = 0; i < 12; ++i) {
                // The middle of each twelfth: over a stretch of 120 that is 5, 15 and so on to
                // 115, which keeps people off the platform's ends.
                float s = lo + (hi - lo) * (static_cast<float>(i) + 0.5f) / 12.0f;
                TrackFrame f = scenery::frameAt(spline, s);
                engine::Object* spot = engine::createObject("Position " + std::to_string(i + 1), idle);
                // The hash sets the place between 1.6 and 3.6 behind the platform's edge, so
                // people don't stand in a row and nobody stands at the brink.
                spot->transform.localPosition =
                    f.point +
                    f.right * (sign * (WorldBuilder::kPlatformEdge + 1.6f + 2.0f * scenery::hash01(s, i))) +
                    glm::vec3(0.0f, WorldBuilder::kPlatformHeight, 0.0f);
                spot->transform.localRotation = scenery::yawTo(-f.right * sign);
            }
            // One at each end, where a train stops, and one in the middle.
            for (float at : {lo + 10.0f, (lo + hi) * 0.5f, hi - 10.0f})
                nameBoard(*o, spline, at, sign, p.station, stationName);
            platformCount_++;
        }
    }

    // A key that has been used before returns its stored material without drawing the text again,
    // so the name boards of one platform share a texture.
    std::shared_ptr<engine::Material> signMaterial(const std::string& key, const std::string& text,
                                                   const engine::TextTextureStyle& style) {
        auto it = signs_.find(key);
        if (it != signs_.end()) return it->second;
        auto m = std::make_shared<engine::Material>("Sign " + key, engine::colors::white);
        m->setMainTexture(engine::TextTexture::make(text, style));
        signs_[key] = m;
        return m;
    }

    void nameBoard(engine::Object& platform, const engine::Spline& spline, float s, float sign, int stationId,
                   const std::string& name) {
        TrackFrame f = scenery::frameAt(spline, s);
        engine::TextTextureStyle style;
        style.pixelHeight = 56;
        style.padding = 14;
        style.ink = engine::colors::white;
        style.paper = {0.08f, 0.20f, 0.48f, 1.0f};
        auto m = signMaterial("station " + name, name, style);
        // Width from the texture's proportions at a text height of 0.55, plus 0.1: a texture of
        // 400 by 80 gives 0.55 * 5 + 0.1 = 2.85, so a longer name gets a longer board.
        float width = 0.55f * static_cast<float>(m->mainTexture()->width()) /
                          static_cast<float>(m->mainTexture()->height()) +
                      0.1f;
        engine::Object* board = engine::createObject("Name Board", &platform);
        glm::vec3 foot =
            f.point + f.right * (sign * (WorldBuilder::kPlatformEdge + WorldBuilder::kPlatformWidth - 0.8f));
        board->transform.localPosition = foot + glm::vec3(0.0f, WorldBuilder::kPlatformHeight + 2.7f, 0.0f);
        board->transform.localRotation = scenery::yawTo(f.right * sign);  // the box's -z face reads right
        auto* text = board->addComponent<SignText>();
        text->kind = SignText::Kind::stationName;
        text->text = name;
        text->stationId = stationId;
        auto* r = board->addComponent<engine::Renderer>();
        r->mesh = engine::Mesh::box({width, 0.55f * 1.25f, 0.06f});
        r->setSharedMaterial(m);
        for (float side : {-0.5f, 0.5f}) {
            glm::vec3 x = f.forward;
            glm::vec3 post = foot + x * (side * (width - 0.2f));
            postInstances_.push_back(
                scenery::beam(post + glm::vec3(0.0f, WorldBuilder::kPlatformHeight, 0.0f),
                              post + glm::vec3(0.0f, WorldBuilder::kPlatformHeight + 3.0f, 0.0f), 0.1f, 0.1f,
                              {0.25f, 0.27f, 0.3f, 1.0f}));
        }
    }

    // --- line-side boards

    // A board on a post beside the track with a face for each direction that has a text.
    void sideBoard(engine::Object& holder, const std::string& name, const engine::Spline& spline, float s,
                   float lateral, float height, float size, const std::array<std::string, 2>& texts,
                   const std::array<engine::TextTextureStyle, 2>& styles, SignText::Kind kind) {
        TrackFrame f = scenery::frameAt(spline, s);
        glm::vec3 foot = f.point + f.right * lateral;
        engine::Object* o = engine::createObject(name, &holder);
        o->transform.localPosition = foot + glm::vec3(0.0f, height, 0.0f);
        o->transform.localRotation =
            scenery::yawTo(f.forward);  // the -z face reads right for trains running forward
        for (int face = 0; face < 2; ++face) {
            // An empty text means no board for trains in that direction; the post is made in
            // either case.
            if (texts[face].empty()) continue;
            engine::Object* side = engine::createObject(face == 0 ? "Forward" : "Backward", o);
            side->transform.localPosition = {0.0f, 0.0f, face == 0 ? -0.03f : 0.03f};
            // Half a turn about the upright brings the readable face to the other side, for trains
            // running backward.
            if (face == 1) side->transform.localRotation = glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0));
            auto* t = side->addComponent<SignText>();
            t->kind = kind;
            t->text = texts[face];
            auto m = signMaterial(
                std::to_string(static_cast<int>(kind)) + "/" + std::to_string(face) + "/" + texts[face],
                texts[face], styles[face]);
            float aspect = static_cast<float>(m->mainTexture()->width()) /
                           static_cast<float>(m->mainTexture()->height());
            auto* r = side->addComponent<engine::Renderer>();
            r->mesh = engine::Mesh::box({size * std::max(1.0f, aspect), size, 0.04f});
            r->setSharedMaterial(m);
        }
        postInstances_.push_back(scenery::beam(foot + glm::vec3(0.0f, -0.5f, 0.0f),
                                               foot + glm::vec3(0.0f, height, 0.0f), 0.12f, 0.12f,
                                               {0.85f, 0.85f, 0.85f, 1.0f}));
    }

    static std::string limitText(int value) {
        // Zero stands for no limit in this direction, and the empty text makes sideBoard leave
        // that face out. The sign of a negative limit isn't written: -40 reads 40.
        return value == 0 ? std::string() : std::to_string(std::abs(value));
    }

    void boards() {
        engine::Object* holder = group("Speed Boards");
        for (const RouteBoard& b : route_.boards) {
            const engine::Spline& spline = trackNamed(b.name, b.track);
            float s = resolve(b.name, spline, b.at);
            std::array<engine::TextTextureStyle, 2> styles;
            for (int k = 0; k < 2; ++k) {
                styles[k].pixelHeight = 64;
                styles[k].padding = 12;
                styles[k].minWidth = 88;
                // A board before a track end (a negative limit) is yellow.
                styles[k].paper =
                    b.speedlimit[k] < 0 ? Color(0.98f, 0.82f, 0.10f, 1.0f) : engine::colors::white;
            }
            sideBoard(*holder, b.name, spline, s, 2.9f, 2.6f, 0.8f,
                      {limitText(b.speedlimit[0]), limitText(b.speedlimit[1])}, styles,
                      SignText::Kind::speedLimit);
        }
    }

    void distanceBoards() {
        engine::Object* holder = group("Distance Boards");
        engine::TextTextureStyle style;
        style.pixelHeight = 40;
        style.padding = 8;
        style.paper = engine::colors::white;
        for (const RouteTrack& t : route_.tracks) {
            if (t.parallel) continue;  // loops and stubs share the main line's count
            const engine::Spline& spline = trackNamed(t.name, t.name);
            // Strictly inside the track: a length of 3000 gets boards at 1 and 2, none at its end.
            for (int km = 1; static_cast<float>(km) * 1000.0f < spline.length(); ++km) {
                char text[16];
                std::snprintf(text, sizeof text, "%d.0", km);
                sideBoard(*holder, t.name + " km " + std::to_string(km), spline,
                          static_cast<float>(km) * 1000.0f, -3.0f, 1.4f, 0.4f, {text, text}, {style, style},
                          SignText::Kind::distance);
            }
        }
    }

    void posts() {
        // The list is moved out here, so a board made after this call would stay without posts.
        scenery::instancedChunks(*group("Sign Posts"), "Posts", engine::Mesh::box(glm::vec3(1.0f)),
                                 mat("Scenery Post", engine::colors::white), std::move(postInstances_));
    }

    // --- the ground

    void indexLine() {
        for (const RouteTrack& t : route_.tracks) {
            const engine::Spline& spline = *tracks_.at(t.name);
            // A sample every 10 and one at the very end: a length of 25 gives 0, 10, 20 and 25.
            for (float s = 0.0f;; s = std::min(spline.length(), s + 10.0f)) {
                line_.add({spline.pointAt(s), underAt(t.name, s)});
                if (s >= spline.length()) break;
            }
        }
    }

    // Far from the line only the nearest track's height matters: kept per coarse cell.
    static constexpr float kNearReach = 200.0f;
    static constexpr float kCoarse = 100.0f;
    const LineSample* farSample(float x, float z) const {
        // Every spot in a square of 100 shares one answer, found from the square's centre: x = 230
        // and x = 270 both ask at 250. That saves a search over up to 30 rings for each ground
        // sample.
        auto key = std::make_pair(static_cast<int>(std::floor(x / kCoarse)),
                                  static_cast<int>(std::floor(z / kCoarse)));
        auto it = coarse_.find(key);
        if (it != coarse_.end()) return it->second;
        float d = 0.0f;
        const LineSample* s =
            line_.nearest((key.first + 0.5f) * kCoarse, (key.second + 0.5f) * kCoarse, 1500.0f, d);
        // A search without a result is kept as well, so it isn't repeated. The stored pointers go
        // into the line's samples, so the line must be complete before the first call.
        coarse_[key] = s;
        return s;
    }

    // Hills are added to the nearest track's height and fade in with distance; then the kind of
    // stretch shapes the result: a valley under a bridge, a mound over a tunnel, a smooth bed for
    // open track.
    Ground groundAt(float x, float z) const {
        Ground g;
        float d = 0.0f;
        const LineSample* near = line_.nearest(x, z, kNearReach, d);
        float hill = hills(x, z);
        if (!near) {
            const LineSample* far = farSample(x, z);
            float ht = far ? far->point.y : line_.meanY();
            // nearest has set d to 200 here, so the hills are blended at smooth(25, 380, 200),
            // about 0.49. The near formula gives the same share at 200, so the two meet there.
            // With hill = 0.5 the ground lies 22 * 0.75 * 0.49 + 0.6, about 8.7, above the track.
            g.height =
                ht + 22.0f * (hill + 0.25f) * smooth(25.0f, 380.0f, std::max(d, kNearReach)) + 1.2f * hill;
            if (far && far->under == Under::bridge)
                g.height = std::min(g.height, ht - 15.0f + (kNearReach - 25.0f) * 0.3f);
            return g;
        }
        g.distance = d;
        g.under = near->under;
        const float ht = near->point.y;
        float natural = ht + 22.0f * (hill + 0.25f) * smooth(25.0f, 380.0f, d) + 1.2f * hill;
        switch (near->under) {
            case Under::bridge:
                // The valley floor lies 15 below the track up to 25 away, then climbs 0.3 per
                // unit, back to track height at 75. min keeps ground that is lower already.
                g.height = std::min(natural, ht - 15.0f + std::max(0.0f, d - 25.0f) * 0.3f);
                break;
            case Under::tunnel:
                // Cover over the tube: 13 above the track up to 10 away, then falling 0.35 per
                // unit, so 6 above it at 30. max keeps a hill that is higher already. The portals
                // end at 12, below this.
                g.height = std::max(natural, ht + 13.0f - std::max(0.0f, d - 10.0f) * 0.35f);
                break;
            case Under::plain: {
                // Just below the ballast's bottom at -0.77, so the ground doesn't come through it.
                float bed = ht - 0.8f;
                // The bank gets longer as the height difference grows. Ground 10 above the bed
                // gives 4 + 8 + 15 = 27: level up to 4 from the track, back to its natural height
                // at 27. The slope therefore stays moderate in deep cuttings and on high
                // embankments.
                float reach = 4.0f + 8.0f + 1.5f * std::abs(natural - bed);
                g.height = bed + (natural - bed) * smooth(4.0f, reach, d);
                break;
            }
        }
        return g;
    }

    static Color groundColor(const Ground& g, float slope, float x, float z, float baseY) {
        // Track bed and steep ground return at once, before fields are considered. slope is 1
        // minus the normal's y: 0 is level, 0.55 about 63 degrees.
        if (g.distance < 4.5f && g.under == Under::plain) return {0.42f, 0.38f, 0.32f, 1.0f};
        if (slope > 0.55f) return {0.47f, 0.42f, 0.35f, 1.0f};
        float patch = scenery::hash01(std::floor(x / 110.0f), std::floor(z / 80.0f));
        Color c{0.30f, 0.46f, 0.19f, 1.0f};
        // Fields lie on nearly level ground away from the line. The hash gives one value per plot
        // of 110 by 80, so about 18 in 100 plots are ripe, 12 ploughed and 15 meadow, and the rest
        // keep the grass colour.
        if (g.distance > 50.0f && slope < 0.12f) {
            if (patch < 0.18f)
                c = {0.74f, 0.64f, 0.33f, 1.0f};  // ripe field
            else if (patch < 0.30f)
                c = {0.46f, 0.34f, 0.23f, 1.0f};  // ploughed
            else if (patch < 0.45f)
                c = {0.42f, 0.56f, 0.22f, 1.0f};  // meadow
        }
        if (g.height > baseY + 16.0f) c = glm::mix(c, Color(0.22f, 0.35f, 0.16f, 1.0f), 0.6f);
        // Blends towards the steep colour, half-way at 0.425 and complete at 0.55, where the early
        // return above takes over with the same colour.
        if (slope > 0.3f) c = glm::mix(c, Color(0.47f, 0.42f, 0.35f, 1.0f), (slope - 0.3f) / 0.25f);
        float v = 0.94f + 0.12f * scenery::hash01(std::floor(x / 16.0f), std::floor(z / 16.0f), 3.0f);
        return {c.r * v, c.g * v, c.b * v, 1.0f};
    }

    // Works in two passes. The first computes all tiles' samples and the lowest and highest
    // height; the second turns them into terrains, which store heights as shares of one common
    // range. Doing both at once would give tiles scales of their own before the full range is
    // known.
    void ground() {
        indexLine();
        if (line_.empty()) return;
        engine::Object* holder = group("Ground");
        const float step = kTile / static_cast<float>(kTileResolution - 1);
        auto tileOf = [](float v) { return static_cast<int>(std::floor(v / kTile)); };
        glm::vec2 lo = line_.lo() - glm::vec2(kGroundReach), hi = line_.hi() + glm::vec2(kGroundReach);
        auto groundMat = mat("Scenery Ground", engine::colors::white);
        float minY = 1e9f, maxY = -1e9f;
        for (int tz = tileOf(lo.y); tz <= tileOf(hi.y); ++tz) {
            for (int tx = tileOf(lo.x); tx <= tileOf(hi.x); ++tx) {
                // Only tiles near the line: some cell of the line lies within reach of the tile.
                bool near = false;
                // For tile 0 the range -380 to 892 covers cells -8 to 17. This is a test of
                // squares, not a true distance, so a corner tile may lie somewhat farther off.
                int c0x = LineIndex::cellOf(tx * kTile - kGroundReach),
                    c1x = LineIndex::cellOf((tx + 1) * kTile + kGroundReach);
                int c0z = LineIndex::cellOf(tz * kTile - kGroundReach),
                    c1z = LineIndex::cellOf((tz + 1) * kTile + kGroundReach);
                for (int cz = c0z; cz <= c1z && !near; ++cz)
                    for (int cx = c0x; cx <= c1x && !near; ++cx) near = line_.occupied(cx, cz);
                if (!near) continue;
                const int r = kTileResolution;
                std::vector<float> heights(static_cast<std::size_t>(r) * r);
                std::vector<Ground> grounds(heights.size());
                for (int z = 0; z < r; ++z)
                    for (int x = 0; x < r; ++x) {
                        // Sample 64 of one tile and sample 0 of the next lie at the same place and
                        // get the same height, so neighbours join without a seam.
                        Ground g = groundAt(tx * kTile + x * step, tz * kTile + z * step);
                        grounds[static_cast<std::size_t>(z) * r + x] = g;
                        minY = std::min(minY, g.height);
                        maxY = std::max(maxY, g.height);
                    }
                tiles_.push_back({tx, tz, std::move(grounds)});
            }
        }
        // At least 1, since perfectly level ground would otherwise divide by zero below.
        float range = std::max(1.0f, maxY - minY);
        for (Tile& t : tiles_) {
            const int r = kTileResolution;
            auto data = std::make_shared<engine::TerrainData>();
            data->setHeightmapResolution(r);
            data->size = {kTile, range, kTile};
            std::vector<Color> colors(static_cast<std::size_t>(r) * r);
            for (int z = 0; z < r; ++z)
                for (int x = 0; x < r; ++x) {
                    const Ground& g = t.grounds[static_cast<std::size_t>(z) * r + x];
                    // With minY 10 and range 40, a height of 20 is stored as 0.25; the object's
                    // own height minY and the size range turn it back.
                    data->setHeight(x, z, (g.height - minY) / range);
                    auto h = [&](int xx, int zz) {
                        xx = std::clamp(xx, 0, r - 1);
                        zz = std::clamp(zz, 0, r - 1);
                        return t.grounds[static_cast<std::size_t>(zz) * r + xx].height;
                    };
                    // Normal from the height differences to both sides over two steps. Level
                    // ground gives (0, 1, 0) and slope 0; a rise of 8 per step of 8 gives n.y =
                    // 0.71 and slope 0.29.
                    glm::vec3 n = glm::normalize(
                        glm::vec3(h(x - 1, z) - h(x + 1, z), 2.0f * step, h(x, z - 1) - h(x, z + 1)));
                    colors[static_cast<std::size_t>(z) * r + x] = groundColor(
                        g, 1.0f - n.y, t.x * kTile + x * step, t.z * kTile + z * step, line_.meanY());
                }
            data->setColors(std::move(colors));
            engine::Object* o =
                engine::createObject("Ground " + std::to_string(t.x) + "," + std::to_string(t.z), holder);
            o->transform.localPosition = {t.x * kTile, minY, t.z * kTile};
            auto* terrain = o->addComponent<engine::Terrain>();
            terrain->terrainData = data;
            terrain->materialTemplate = groundMat;
            portalOpenings(*o, *terrain, t.x * kTile, t.z * kTile, step);
        }
        // Beyond the made ground, a plain to the horizon.
        glm::vec2 centre = (lo + hi) * 0.5f;
        // Reaches 6000 past the made ground on each side and lies 0.5 below its lowest point, so
        // it can't poke through a valley.
        scenery::part(*holder, "Plain", engine::Mesh::plane(hi.x - lo.x + 12000.0f, hi.y - lo.y + 12000.0f),
                      mat("Scenery Plain", {0.27f, 0.40f, 0.18f, 1.0f}),
                      glm::vec3(centre.x, minY - 0.5f, centre.y));
    }

    // Where a track enters a tunnel the ground's slope closes the portal: a tile holding such a
    // mouth paints a "Transparent" layer over the track there, which its transparency cuts out.
    void portalOpenings(engine::Object& o, engine::Terrain& terrain, float x0, float z0, float step) const {
        const int r = kTileResolution;
        // Stays empty until a sample falls in a mouth; tiles without one leave below and keep the
        // shared material.
        std::vector<float> weights;
        for (const Span& span : spans_) {
            if (span.structure->kind != RouteStructureKind::tunnel) continue;
            const engine::Spline& spline = *tracks_.at(span.track);
            for (float s : {span.from, span.to}) {
                TrackFrame f = scenery::frameAt(spline, s);
                glm::vec2 at(f.point.x, f.point.z),
                    along = glm::normalize(glm::vec2(f.forward.x, f.forward.z));
                glm::vec2 across(-along.y, along.x);
                for (int z = 0; z < r; ++z)
                    for (int x = 0; x < r; ++x) {
                        // Splits the offset from the portal into a part across the track and a
                        // part along it, so the cut follows the track's direction, whatever the
                        // grid's. A spot 5 across and 10 along is cut, one 7 across isn't.
                        glm::vec2 d = glm::vec2(x0 + x * step, z0 + z * step) - at;
                        if (std::abs(glm::dot(d, across)) > kPortalHalfWidth ||
                            std::abs(glm::dot(d, along)) > kPortalReach)
                            continue;
                        if (weights.empty()) weights.assign(static_cast<std::size_t>(r) * r, 0.0f);
                        weights[static_cast<std::size_t>(z) * r + x] = 1.0f;
                    }
            }
        }
        if (weights.empty()) return;
        engine::TerrainData& data = *terrain.terrainData;
        // Layer 0 is the ground, layer 1 the cut-out; setAlpha below counts on this order. The
        // second texture is there for its name, by which opacityGrid finds the layer.
        data.layers = {{"Ground", nullptr},
                       {TerrainTransparency::kLayerName,
                        std::make_shared<engine::Texture>(TerrainTransparency::kLayerName)}};
        data.setAlphamapResolution(r);
        for (int z = 0; z < r; ++z)
            for (int x = 0; x < r; ++x) {
                float w = weights[static_cast<std::size_t>(z) * r + x];
                // The two weights add up to 1: a cut sample gets weight 1 in the transparent
                // layer, hence opacity 0.
                data.setAlpha(z, x, 0, 1.0f - w);
                data.setAlpha(z, x, 1, w);
            }
        // Its own material: the cut-out belongs to this tile alone.
        terrain.materialTemplate = std::make_shared<engine::Material>(*terrain.materialTemplate);
        o.addComponent<TerrainTransparency>();
    }

    // --- trees and houses

    bool clearOfTrack(float x, float z, float clearance) const {
        // Measured to samples 10 apart, so a spot passing at 14 can be about 13.1 from the track
        // itself, half-way between two samples.
        float d = 0.0f;
        return !line_.nearest(x, z, clearance, d);
    }

    bool dry(float x, float z) const {
        for (const auto& [centre, radius] : waters_)
            if (glm::length(glm::vec2(x - centre.x, z - centre.z)) < radius + 25.0f) return false;
        return true;
    }

    void scatter() {
        // When the ground is switched off, the line hasn't been indexed yet. Indexing it twice
        // would double the samples.
        if (line_.empty()) indexLine();
        if (line_.empty()) return;
        static const float kShare[3] = {0.35f, 0.65f, 1.0f};
        const float share = kShare[std::clamp(options_.graphicsLevel, 0, 2)];
        // Seeded by the route's number, so a route gets the same trees and houses each time.
        // Results depend on the order of the calls to rng: one more call shifts all that follow.
        engine::RandomGenerator rng(static_cast<std::uint32_t>(1000 + route_.id));
        std::vector<MeshInstance> trunks, crowns, bodies, roofs;
        auto heightAt = [&](float x, float z) {
            return options_.ground ? groundAt(x, z).height : line_.meanY();
        };
        auto tree = [&](float x, float z) {
            if (!clearOfTrack(x, z, 14.0f) || !dry(x, z)) return;
            float y = heightAt(x, z);
            float size = rng.range(0.7f, 1.4f);
            bool conifer = rng.value() < 0.4f;
            MeshInstance trunk;
            trunk.position = {x, y + 1.5f * size, z};
            trunk.scale = {size, size, size};
            trunk.color = {0.36f, 0.26f, 0.17f, 1.0f};
            trunks.push_back(trunk);
            MeshInstance crown;
            crown.position = {x, y + (conifer ? 6.0f : 5.0f) * size, z};
            crown.scale = conifer ? glm::vec3(3.4f, 8.0f, 3.4f) * size : glm::vec3(5.5f, 5.0f, 5.5f) * size;
            float g = rng.range(0.75f, 1.15f);
            crown.color = conifer ? Color(0.13f * g, 0.30f * g, 0.14f * g, 1.0f)
                                  : Color(0.24f * g, 0.44f * g, 0.16f * g, 1.0f);
            crowns.push_back(crown);
        };
        auto house = [&](float x, float z, float yaw) {
            if (!clearOfTrack(x, z, 22.0f) || !dry(x, z)) return;
            float y = heightAt(x, z);
            float w = rng.range(7.0f, 12.0f), l = rng.range(8.0f, 14.0f);
            float h = rng.range(5.0f, 8.5f);
            static const Color walls[] = {{0.93f, 0.88f, 0.76f, 1.0f},
                                          {0.96f, 0.95f, 0.92f, 1.0f},
                                          {0.85f, 0.70f, 0.45f, 1.0f},
                                          {0.78f, 0.78f, 0.76f, 1.0f},
                                          {0.70f, 0.45f, 0.35f, 1.0f}};
            static const Color tiles[] = {
                {0.55f, 0.20f, 0.14f, 1.0f}, {0.35f, 0.22f, 0.18f, 1.0f}, {0.30f, 0.32f, 0.36f, 1.0f}};
            glm::quat turn = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
            MeshInstance body;
            // The body runs from 1 below the ground to h above it, so no gap opens on a slope; the
            // roof starts at h.
            body.position = {x, y + h * 0.5f - 0.5f, z};
            body.rotation = turn;
            body.scale = {w, h + 1.0f, l};
            // The table has entries 0 to 4, so range has to leave out its upper bound.
            body.color = walls[rng.range(0, 5)];
            bodies.push_back(body);
            MeshInstance roof;
            roof.position = {x, y + h, z};
            roof.rotation = turn;
            roof.scale = {w + 0.8f, rng.range(2.5f, 4.5f), l + 0.8f};
            roof.color = tiles[rng.range(0, 3)];
            roofs.push_back(roof);
        };
        // Along every main line: clumps of trees and now and then a farm.
        for (const RouteTrack& t : route_.tracks) {
            if (t.parallel) continue;
            const engine::Spline& spline = *tracks_.at(t.name);
            // Fewer clumps at lower graphics levels: one per 171 at level 0, one per 60 at level
            // 2.
            for (float s = 0.0f; s < spline.length(); s += 60.0f / share) {
                TrackFrame f = scenery::frameAt(spline, s);
                float side = rng.value() < 0.5f ? -1.0f : 1.0f;
                // The power above 1 favours small values, so clumps gather near the line: a draw
                // of 0.5 gives 20 + 300 * 0.33, about 119, not 170.
                float off = 20.0f + 300.0f * std::pow(rng.value(), 1.6f);
                glm::vec3 c = f.point + f.right * (side * off) + f.forward * rng.range(-25.0f, 25.0f);
                int n = rng.range(2, 9);
                for (int i = 0; i < n; ++i)
                    tree(c.x + rng.range(-14.0f, 14.0f), c.z + rng.range(-14.0f, 14.0f));
                if (rng.value() < 0.12f) {
                    glm::vec3 h = f.point + f.right * (-side * rng.range(45.0f, 260.0f));
                    house(h.x, h.z, std::atan2(f.forward.x, f.forward.z) + rng.range(-0.3f, 0.3f));
                }
            }
        }
        // A village round every station.
        for (const RouteScenery& g : route_.scenery) {
            auto it = tracks_.find(g.track);
            if (it == tracks_.end()) continue;
            const engine::Spline& spline = *it->second;
            // Clamped, and unknown tracks are passed over above: here a bad entry is tolerated,
            // while stationScenery reports it.
            float s = std::clamp(g.at.resolve(spline.length()), 0.0f, spline.length());
            TrackFrame f = scenery::frameAt(spline, s);
            // Rounded down: 6, 11 or 18 tries for the three levels. house may still refuse a place
            // near a track or water.
            int n = static_cast<int>(18.0f * share);
            for (int i = 0; i < n; ++i) {
                float side = rng.value() < 0.65f ? 1.0f : -1.0f;
                glm::vec3 h = f.point + f.right * (side * rng.range(40.0f, 200.0f)) +
                              f.forward * rng.range(-220.0f, 220.0f);
                house(h.x, h.z, std::atan2(f.forward.x, f.forward.z) + rng.range(-0.2f, 0.2f));
            }
        }
        engine::Object* holder = group("Scattered");
        scenery::instancedChunks(*holder, "Tree Trunks", engine::Mesh::cylinder(0.45f, 3.0f, 6),
                                 mat("Scenery Trunk", engine::colors::white), std::move(trunks));
        scenery::instancedChunks(*holder, "Tree Crowns", engine::Mesh::sphere(1.0f, 8),
                                 mat("Scenery Crown", engine::colors::white), std::move(crowns));
        scenery::instancedChunks(*holder, "Houses", engine::Mesh::box(glm::vec3(1.0f)),
                                 mat("Scenery House", engine::colors::white), std::move(bodies));
        scenery::instancedChunks(*holder, "Roofs", scenery::gableRoof(1.0f, 1.0f, 1.0f),
                                 mat("Scenery Roof", engine::colors::white), std::move(roofs));
    }

    // --- the station scenery entries

    // Each entry's layer templates stand at its station's place, turned so that the prefabs'
    // platform side (+x) faces the platform, and hold the prefabs of their layer.
    void stationScenery() {
        if (!stations_) return;
        SceneryPrefabs::registerAll();
        // Entry i of the description belongs to record i. The shorter list sets the limit.
        const std::size_t n = std::min(route_.scenery.size(), stations_->_stationDetails.size());
        for (std::size_t i = 0; i < n; ++i) {
            const RouteScenery& g = route_.scenery[i];
            engine::Object* entry = stations_->_stationDetails[i].stationAssetss.get();
            const AssetDetail* detail = entry ? entry->getComponent<AssetDetail>() : nullptr;
            if (!detail || detail->assets.empty()) continue;
            const engine::Spline& spline = trackNamed(g.name, g.track);
            TrackFrame f = scenery::frameAt(spline, resolve(g.name, spline, g.at));
            // Right-hand side unless a platform of this station on this track says otherwise; with
            // several, the last one counts.
            float sign = 1.0f;
            for (const RoutePlatform& p : route_.platforms)
                if (p.station == g.station && p.track == g.track) sign = sideSign(p.side);
            const std::vector<engine::Ref<engine::Object>>& layers = detail->assets.front().details;
            for (std::size_t layer = 0; layer < layers.size() && layer < g.layers.size(); ++layer) {
                engine::Object* holder = layers[layer].get();
                if (!holder) continue;
                holder->transform.localPosition = f.point;
                // A negative sign turns the holder half round, which brings its +x side to the
                // left of the track.
                holder->transform.localRotation = scenery::yawTo(f.forward * sign);
                for (const std::string& path : g.layers[layer])
                    if (engine::Object* prefab = engine::Resources::load(holder->world(), path))
                        engine::instantiate(*prefab, holder);
            }
        }
    }

    struct Tile {
        int x, z;
        std::vector<Ground> grounds;
    };

    const RouteDescription& route_;
    const BuiltRoute& net_;
    engine::Object* parent_;
    WorldOptions options_;
    StationAssets* stations_;
    engine::Object* root_ = nullptr;
    std::map<std::string, const engine::Spline*> tracks_;
    std::vector<Span> spans_;
    LineIndex line_;
    // Mutable because groundAt is const and fills it as it goes.
    mutable std::map<std::pair<int, int>, const LineSample*> coarse_;
    std::vector<Tile> tiles_;
    std::vector<std::pair<glm::vec3, float>> waters_;
    std::vector<MeshInstance> postInstances_;
    std::map<std::string, std::shared_ptr<engine::Material>> signs_;
    int platformCount_ = 0;
    int bufferStopCount_ = 0;
};

}  // namespace

engine::Object* WorldBuilder::build(const RouteDescription& route, const BuiltRoute& network,
                                    engine::Object* parent, const WorldOptions& options,
                                    StationAssets* stations) {
    return Build(route, network, parent, options, stations).run();
}

void WorldBuilder::install() {
    RouteWorldHook::build = [](const RouteDescription& route, const BuiltRoute& built, engine::Object* common,
                               StationAssets* stations) {
        WorldOptions options;
        // Read anew for each route, so a changed setting takes effect with the next one built.
        options.graphicsLevel = graphicsLevel();
        build(route, built, common, options, stations);
    };
}

int WorldBuilder::graphicsLevel() {
    // Kept within 0 to 2, as scatter has one share for each of these three levels. A missing
    // setting counts as 0.
    return std::clamp(engine::Prefs::getInt("graphics", 0), 0, 2);
}
