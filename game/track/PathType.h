#pragma once
// The records that carry every path of the track network: a path, its per-item records and the
// score that ranking gives a candidate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "game/track/TrackItem.h"

// A list with value semantics (copying copies the elements) that can also be shared on purpose:
// share() gives a second handle on the very same list.
template <class T>
class SharedPathList {
  public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    SharedPathList() = default;
    SharedPathList(const SharedPathList& other) : items_(std::make_shared<std::vector<T>>(other.vector())) {}
    SharedPathList(SharedPathList&&) noexcept = default;
    SharedPathList& operator=(const SharedPathList& other) {
        if (this != &other) items_ = std::make_shared<std::vector<T>>(other.vector());
        return *this;
    }
    SharedPathList& operator=(SharedPathList&&) noexcept = default;

    // A second handle on the very same list.
    SharedPathList share() const {
        mut();
        return SharedPathList(items_);
    }
    bool sharesWith(const SharedPathList& other) const { return items_ && items_ == other.items_; }

    std::size_t size() const { return items_ ? items_->size() : 0; }
    int count() const { return static_cast<int>(size()); }
    bool empty() const { return size() == 0; }
    T& operator[](std::size_t i) { return (*items_)[i]; }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    T& front() { return items_->front(); }
    T& back() { return items_->back(); }
    const T& front() const { return items_->front(); }
    const T& back() const { return items_->back(); }
    iterator begin() { return mut().begin(); }
    iterator end() { return mut().end(); }
    const_iterator begin() const { return vector().begin(); }
    const_iterator end() const { return vector().end(); }
    void push_back(T value) { mut().push_back(std::move(value)); }
    void insert(std::size_t at, T value) {
        mut().insert(mut().begin() + static_cast<std::ptrdiff_t>(at), std::move(value));
    }
    void erase(std::size_t at) { mut().erase(mut().begin() + static_cast<std::ptrdiff_t>(at)); }
    void clear() { mut().clear(); }
    std::vector<T>& vector() { return mut(); }
    const std::vector<T>& vector() const {
        static const std::vector<T> none;
        return items_ ? *items_ : none;
    }

  private:
    explicit SharedPathList(std::shared_ptr<std::vector<T>> items) : items_(std::move(items)) {}
    std::vector<T>& mut() const {
        if (!items_) items_ = std::make_shared<std::vector<T>>();
        return *items_;
    }
    // Made on first change, so that empty and moved-from lists cost nothing.
    mutable std::shared_ptr<std::vector<T>> items_;
};

// The per-item record of a path.
struct PathInfo {
    Direction direction = Direction::forward;  // travel direction along the item's track there
    bool isCrossed = false;  // passed by the locomotive while the item's reservation is still held

    PathInfo() = default;
    explicit PathInfo(Direction _direction) : direction(_direction) {}

    template <class V>
    void fields(V& v) {
        v("direction", direction);
        v("isCrossed", isCrossed);
    }
};

// The state of a candidate, in rising severity.
ENGINE_ENUM(PathSelectState, free = 0, train = 1, subscription = 2, no_way = 3);

// The score of a candidate.
struct PathDetails {
    PathSelectState path_state = PathSelectState::free;
    std::vector<std::string> trains;  // holders of reservations on the path's switch ends and signals
    std::int32_t track_changes = 0;
    std::int32_t max_subscriptions = 0;
    std::int32_t total_subscription = 0;

    void AddTrain(const std::string& train);
    void makeDisticnt();
    void setMaxSubs(std::int32_t _val);

    template <class V>
    void fields(V& v) {
        v("path_state", path_state);
        v("trains", trains);
        v("track_changes", track_changes);
        v("max_subscriptions", max_subscriptions);
        v("total_subscription", total_subscription);
    }
};

// A path over the track network: its items in travel order with one PathInfo each.
class PathType {
  public:
    SharedPathList<engine::Ref<TrackItem>> path;
    // One record per item of `path`, at the same index. Copies of a path share these records.
    SharedPathList<std::shared_ptr<PathInfo>> directions;
    std::vector<std::int32_t> stations;
    bool isFullyFound = false;
    std::unique_ptr<PathDetails> path_details;  // none until ranking gives one
    std::int32_t track_changes = 0;             // diverging moves made by the search branch

    PathType() = default;
    // New lists holding the same items and the same PathInfo records; stations and details are not copied.
    PathType(const PathType& p);
    PathType& operator=(const PathType& p);
    PathType(PathType&&) noexcept = default;
    PathType& operator=(PathType&&) noexcept = default;

    void Add(TrackItem* _ti, Direction _d);
    // A path that uses the very lists of p1 (not copies).
    static PathType Clone(const PathType& p1);
    // Removes every locomotive and coach item together with its record.
    void removeTrains();

    int count() const { return path.count(); }
    TrackItem* itemAt(int i) const { return path[static_cast<std::size_t>(i)].get(); }
    TrackItem* lastItem() const { return path.empty() ? nullptr : path.back().get(); }
    Direction directionAt(int i) const { return directions[static_cast<std::size_t>(i)]->direction; }
    // Removes the item at `i` and its record.
    void removeAt(int i);
};
