// The rings round a building on which the blackboard AI's troops stand, and the list of those who attack it.
#include <algorithm>

#include "ai/blackboard/AIBlackBoard.h"
#include "ai/blackboard/AIControlerData.h"
#include "sprite/SpriteModel.h"

using namespace engine;

namespace {

/// Who uses each ring; every other unit takes the first.
constexpr std::string_view kRingUsers[] = {"", "swordman", "engineer", "tank", "rifleman", "flamethrower"};
/// About how long a row of attackers grows before the next one starts.
constexpr float kRowLength = 35;

/// The first and the last half-tile cell of a building's block on both axes, counted from its centre.
struct Block {
    int first, last;
};

// Sizes 1, 2, 3 and 5 share the five by five block from -2 to 2, and size 4 gets seven by seven.
// From 6 on the block starts at the centre: size 6 covers 0 to 5.
Block blockOf(int space) {
    if (space >= 6) return {0, space - 1};
    return space == 4 ? Block{-3, 3} : Block{-2, 2};
}

// Here i goes up to the right and j up to the left, against the tile axes, so (first, first) is
// the bottom corner: (-2, -2) lies at (0, -42).
Vec2 blockPoint(int i, int j) { return {tiles::kHalfWidth / 2 * (i - j), tiles::kHalfHeight / 2 * (i + j)}; }

/// How far the middle and the quarters of each edge bulge, so that a wide ring is nearly round.
struct Bulge {
    int fromLength;
    float middle, quarter;
};

Bulge bulgeFor(int length) {
    constexpr Bulge kBulges[] = {{130, 3, 2.5f}, {50, 2, 1.8f}, {30, 1.2f, 1.1f}};
    // The first threshold reached wins, so the table must stay in falling order: 60 takes the row
    // of 50, and below 30 the edges stay straight.
    for (const Bulge& bulge : kBulges)
        if (length >= bulge.fromLength) return bulge;
    return {};
}

/// Clockwise from the bottom corner, four spots to an edge.
std::vector<Vec2> ringSpots(int space, int length) {
    // One entry per edge, in the order of the corners below: lower left, upper left, upper right,
    // lower right.
    constexpr Vec2 kOutward[] = {{-10, -14.5f}, {-10, 14.5f}, {10, 14.5f}, {10, -14.5f}};
    const auto [first, last] = blockOf(space);
    const Vec2 corners[] = {blockPoint(first, first) - Vec2{0, length}, blockPoint(first, last) - Vec2{length, 0},
                            blockPoint(last, last) + Vec2{0, length}, blockPoint(last, first) + Vec2{length, 0}};
    const Bulge bulge = bulgeFor(length);

    std::vector<Vec2> spots;
    for (int edge = 0; edge < 4; ++edge) {
        const Vec2 start = corners[edge], end = corners[(edge + 1) % 4], middle = (start + end) / 2;
        const Vec2 quarterBulge = kOutward[edge] * bulge.quarter;
        // Size 3 at length 30 has its bottom corner at (0, -72) and its left one at (-86, 0); the
        // middle of that edge, (-43, -36), bulges to (-55, -53.4).
        spots.insert(spots.end(), {start, (start + middle) / 2 + quarterBulge, middle + kOutward[edge] * bulge.middle,
                                   (end + middle) / 2 + quarterBulge});
    }
    return spots;
}

/// The direction in which rows form at that spot of a ring.
Vec2 acrossAt(size_t index) {
    if (index == 0 || index == 4) return {0, 1};
    if (index == 1 || index == 5) return {-1, -1};
    if (index == 3 || index == 7) return {1, -1};
    return {1, 0};
}

/// Users go to either side of the spot in turn. Full rows alternate too, and a jitter keeps neighbours apart.
Vec2 nextStandAt(const AttackPoint& spot, Vec2 across) {
    const int shortfall = static_cast<int>(distance(spot.point, spot.next) - kRowLength);
    // Steps from the neighbour back toward the spot and stops about 35 short of it: with a
    // neighbour 100 away the step is 65. If it is nearer than 35, the step is negative and goes
    // outward past it.
    const Vec2 rowEnd = SpriteModel::stepAttackPoint(shortfall, spot.count % 2 ? spot.next : spot.previous, spot.point);
    const float rowLength = distance(spot.point, rowEnd);
    const Vec2 jitter = across * (spot.count % 4);
    if (rowLength == 0) return spot.point + jitter;

    // Whole division pairs the users, one on each side. With alongStep 20, acrossStep 10 and a row
    // of 35, count 4 gives 40 along, which wraps to 5 in row 1, moved 10 times `across`; row 2
    // would move 20 times the other way.
    float along = spot.count / 2 * spot.alongStep;
    int row = 0;
    for (; along > rowLength; ++row) along -= rowLength;
    const int aside = static_cast<int>(row * spot.acrossStep);
    return spot.point + (rowEnd - spot.point) * (along / rowLength) + across * (row % 2 ? aside : -aside) + jitter;
}

auto distanceFrom(Vec2 from) {
    return [from](const auto& record) { return distance(record.point, from); };
}

}  // namespace

int SpriteModel::getAttackGainWithLength(int space) {
    constexpr int kGains[] = {0, 0, 20, 30, 40, 30};
    return space >= 0 && space < std::ssize(kGains) ? kGains[space] : 0;
}

std::vector<AttackPoint> SpriteModel::getAttackPointWithType(int space, int length, float alongStep, float acrossStep) {
    if (space < 1) return {};
    const std::vector<Vec2> spots = ringSpots(space, length);
    const size_t count = spots.size();
    std::vector<AttackPoint> ring;
    for (size_t i = 0; i < count; ++i)
        ring.push_back({spots[i], spots[(i + count - 1) % count], spots[(i + 1) % count], alongStep, acrossStep});
    return ring;
}

void SpriteModel::setAttackPointWithLength(float length, float alongStep, float acrossStep) {
    // Rings fill in call order, which must match kRingUsers; once all six are filled, further
    // spots go to the contact ring. The centre is added for good, so the building must be in place
    // before the call.
    const auto unfilled = std::ranges::find_if(attackRings_, [](const auto& ring) { return ring.empty(); });
    std::vector<AttackPoint>& ring = unfilled != attackRings_.end() ? *unfilled : attackRings_.front();
    const Vec2 centre = position();
    for (const AttackPoint& spot :
         getAttackPointWithType(builder_queryTileWidth(), static_cast<int>(length), alongStep, acrossStep))
        ring.push_back({spot.point + centre, spot.previous + centre, spot.next + centre, alongStep, acrossStep});
}

AttackPlace SpriteModel::getAttackPointFromPoint(Vec2 from, std::string_view unitName) {
    const auto* user = std::ranges::find(kRingUsers, unitName);
    return getAttackPointFromPoint(from, user != std::end(kRingUsers) ? user - kRingUsers : 0);
}

AttackPlace SpriteModel::getAttackPointFromPoint(Vec2 from, size_t ring) {
    std::vector<AttackPoint>& spots = attackRings_[ring];
    // Without a filled ring the unit is sent to the centre of the object.
    if (spots.empty()) return {position(), position()};
    const auto nearest = std::ranges::min_element(spots, {}, distanceFrom(from));
    const Vec2 stand = nextStandAt(*nearest, acrossAt(nearest - spots.begin()));
    // Raised after the place is worked out, so the first user gets the spot itself.
    // removeAttackSprite does not lower it again.
    ++nearest->count;
    return {stand, nearest->point};
}

Vec2 SpriteModel::getNestPointToAttack(Vec2 from) const {
    const std::vector<AttackPoint>& contact = attackRings_.front();
    return contact.empty() ? position() : std::ranges::min_element(contact, {}, distanceFrom(from))->point;
}

Vec2 SpriteModel::stepAttackPoint(float distance, Vec2 from, Vec2 toward) {
    // Equal points would leave a length of 0 to divide by. A step of 5 from (0, 0) toward (6, 8)
    // gives (3, 4); a longer one may pass the target.
    const Vec2 way = from == toward ? Vec2{0, 1} : toward - from;
    return from + way * distance / way.length();
}

std::vector<SubPoint> SpriteModel::getPointWithType(int space) {
    if (space < 1) return {};
    const auto [first, last] = blockOf(space);
    std::vector<SubPoint> border;
    for (int i = first; i <= last; ++i) {
        for (int j = first; j <= last; ++j) {
            if (i == first || i == last || j == first || j == last)
                border.push_back({.point = blockPoint(i, j), .index = static_cast<int>(border.size())});
        }
    }
    return border;
}

void SpriteModel::setPointWithPoint() {
    const Vec2 centre = position();
    // The index names a place in subPoints_ only if that list was empty, so call this once, after
    // the building is in place.
    for (const SubPoint& cell : getPointWithType(builder_queryTileWidth()))
        subPoints_.push_back({.point = cell.point + centre, .index = cell.index});
}

SubPoint SpriteModel::getAttackFormPoint(Vec2 from) const {
    if (subPoints_.empty()) return {position()};
    // A copy is sorted, since the index must keep naming the place in subPoints_. Among equally
    // used cells the nearest wins; the use is counted only by addSubPointCountWithIndex.
    std::vector<SubPoint> nearest = subPoints_;
    std::ranges::stable_sort(nearest, {}, distanceFrom(from));
    nearest.resize(getSumForPointLength());
    return std::ranges::min(nearest, {}, &SubPoint::count);
}

int SpriteModel::getSumForPointLength() const {
    const int space = builder_queryTileWidth();
    return space == 1 || space == 5 ? 2 : space;
}

void SpriteModel::setWorkPoint() {
    const std::vector<AttackPoint> ring = getAttackPointWithType(builder_queryTileWidth(), 0, 0, 0);
    // These stay offsets from the centre; for size 3 they are (0, -42), (14, -31.5) and (-14,
    // -31.5).
    if (!ring.empty()) workPoints_.insert(workPoints_.end(), {ring[0].point, ring[0].previous, ring[0].next});
}

void SpriteModel::addAttackToVector(AIControlerData* attacker) {
    if (std::find(attackers_.begin(), attackers_.end(), attacker) == attackers_.end())
        attackers_.emplace_back(attacker);
}

void SpriteModel::removeAttackSprite(const AIControlerData* attacker) { std::erase(attackers_, attacker); }

void SpriteModel::updateAttackStatus() {
    // The list is emptied before the calls, so an attacker that joins or leaves meanwhile does not
    // change the one being walked.
    for (AIControlerData* attacker : std::exchange(attackers_, {}))
        if (attacker) attacker->updateAttackStatus();
    if (type() == "wall") AIBlackBoard::getInstance()->cleanupAttackWall(position());
}
