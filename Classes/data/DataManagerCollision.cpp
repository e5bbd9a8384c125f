/*
 * Builds and updates the grids that battle units use to find their way and their targets.
 * setAstarCollision fills three of them in one pass over the sprites: astarCollision_ blocks a
 * building at its centre cell only, astarCollisionPoint_ blocks its whole footprint, and
 * aiCollisionTable_ tells which sprite stands on a cell. changeAstarCollision later opens the
 * cells of one sprite in all three, and the query methods answer from the table. All of them share
 * the same cell numbering, kMapHalfTiles cells to a row.
 */
#include "data/DataManager.h"

#include "ai/blackboard/AIBlackBoard.h"
#include "ai/blackboard/AStar.h"
#include "sprite/TileMapSprite.h"

namespace {

constexpr int kCellCount = kMapHalfTiles * kMapHalfTiles;

bool isOnGrid(stCPoint cell) { return tiles::covers({0, 0}, kMapHalfTiles, cell); }
// Cells are stored row by row with m as the row, so {2, 3} lies at 2 * kMapHalfTiles + 3. The cell
// must be on the grid, as a value of n past the row's end would land in the next row.
int indexOf(stCPoint cell) { return cell.m * kMapHalfTiles + cell.n; }

/// Units may break through a wall, but would rather walk seven cells round it.
std::unique_ptr<AStar> battleFinder(std::vector<int> map) {
    auto finder = std::make_unique<AStar>(std::move(map), kMapHalfTiles, kMapHalfTiles);
    finder->setMapPriority(AStar::kWall, 70, 80);
    return finder;
}

void mark(AStar& finder, const std::vector<stCPoint>& cells, int value) {
    for (const stCPoint cell : cells) finder.changeMapDataIndex(cell.m, cell.n, value);
}

}  // namespace

void DataManager::setAstarCollision() {
    std::vector<int> centres(kCellCount), footprints(kCellCount);
    const auto markBoth = [&](const std::vector<stCPoint>& cells, int value) {
        setMapBuilderData(cells, value, centres);
        setMapBuilderData(cells, value, footprints);
    };
    // Replaces the entries of the previous map, so no cell keeps a sprite that is not placed again
    // below.
    aiCollisionTable_.assign(kCellCount, nullptr);

    for (TileMapSprite* sprite : allSpriteVector) {
        SpriteModel* model = sprite->getSpriteModel();
        const stCPoint centre = model->AIbuilder_clacCenterMN();
        model->setAI_MN(centre);
        // Scenery blocks its centre cell but never enters the table, so getAICollision does not
        // report it as an occupant.
        if (sprite->isScenery()) {
            markBoth({centre}, AStar::kClosed);
            continue;
        }
        model->setStarMapWithPoint(centre);
        model->setPointWithPoint();
        addAttackVectorWithSprite(sprite);
        setMap_pData(model->getStarMap(), sprite);
        if (model->type() == "wall") {
            markBoth(model->getStarMap(), AStar::kWall);
        } else {
            // The order matters in the footprint grid: the whole area is closed first, then the
            // centre is overwritten with kBuilding. The other way round the centre would end up
            // closed too.
            setMapBuilderData(model->getStarMap(), AStar::kClosed, footprints);
            markBoth({centre}, AStar::kBuilding);
        }
    }
    astarCollision_ = battleFinder(std::move(centres));
    astarCollisionPoint_ = battleFinder(std::move(footprints));
    // Has to follow the loop, because the buckets are worked out from the AI_MN values set there.
    getAICollisionVector();
}

void DataManager::changeAstarCollision(TileMapSprite* sprite) {
    const std::vector<stCPoint>& footprint = sprite->getSpriteModel()->getStarMap();
    // Both finders are created together and reset together, so testing one of them is enough.
    if (footprint.empty() || !astarCollision_) return;
    mark(*astarCollisionPoint_, footprint, AStar::kRoad);
    setMap_pData(footprint, nullptr);
    // A wall was marked on its whole footprint in this grid, any other building on its centre
    // alone. The front cell must therefore be that centre, or the building would stay an obstacle
    // here after it is gone.
    mark(*astarCollision_, sprite->getSpriteModelName() == "wall" ? footprint : std::vector{footprint.front()},
         AStar::kRoad);
}

void DataManager::setMapDataWithPoint(const AStarNode& node, int value) {
    const TileMapSprite* occupant = getAICollision(node.m, node.n);
    if (!occupant || !astarCollisionPoint_) return;
    mark(*astarCollisionPoint_, occupant->getSpriteModel()->getStarMap(), value);
    // Comes after the footprint is written, since the node normally lies inside it and would
    // otherwise be overwritten with value.
    astarCollisionPoint_->changeMapDataIndex(node.m, node.n, AStar::kBuilding);
}

void DataManager::setMap_pData(const std::vector<stCPoint>& cells, TileMapSprite* sprite) {
    // Makes the table usable even after cleanVector has emptied it; at full size this changes
    // nothing. A null sprite frees the cells.
    aiCollisionTable_.resize(kCellCount);
    for (const stCPoint cell : cells) {
        if (isOnGrid(cell)) aiCollisionTable_[indexOf(cell)] = sprite;
    }
}

void DataManager::setMapBuilderData(const std::vector<stCPoint>& cells, int value, std::vector<int>& map) {
    for (const stCPoint cell : cells) {
        if (isOnGrid(cell)) map[indexOf(cell)] = value;
    }
}

void DataManager::addAttackVectorWithSprite(TileMapSprite* sprite) {
    constexpr struct {
        const char* troop;
        int alongStep;
        float acrossStep;
    } kAttackers[] = {
        {"swordman", 6, 5}, {"engineer", 6, 5}, {"tank", 9, 7}, {"rifleman", 6, 5}, {"flamethrower", 6, 5}};

    SpriteModel* model = sprite->getSpriteModel();
    model->setAttackPointWithLength(0, 0, 0);
    for (const auto& [troop, alongStep, acrossStep] : kAttackers) {
        // The range goes through the property cache, so a value set with setSpriteProperty counts
        // here.
        const float range = getSpritePropertyInt("soldiers", troop, "attack_range");
        model->setAttackPointWithLength(range, alongStep, acrossStep);
    }
}

TileMapSprite* DataManager::getAICollision(int m, int n) const {
    return !aiCollisionTable_.empty() && isOnGrid({m, n}) ? aiCollisionTable_[indexOf({m, n})].get() : nullptr;
}

void DataManager::getAICollisionVector() {
    for (TileMapSprite* building : buildingVector) {
        const auto [m, n] = building->getSpriteModel()->getAI_MN();
        const int bucket = getIndexFromObstacle(m, n);
        AIBlackBoard::getInstance()->addObstacleToVector(building, bucket);
    }
}

int DataManager::getIndexFromObstacle(int m, int n) {
    // The division comes before the multiplication, which turns a cell into a bucket. With a
    // bucket side of 10 and 4 buckets to a row, m = 23 and n = 17 give 1 * 4 + 2 = 6.
    return n / getSortMapLength() * getAICollisionVectorLength() + m / getSortMapLength();
}

std::vector<AStarNode> DataManager::getAIPriorityHight(const std::vector<AStarNode>& nodes,
                                                       const std::string& type) const {
    std::vector<AStarNode> occupied, preferred;
    for (const AStarNode& node : nodes) {
        const TileMapSprite* occupant = getAICollision(node.m, node.n);
        // Free cells are dropped. Occupants of another type matter only when the wanted type is
        // not found at all; the two groups are never mixed in the result.
        if (occupant) (occupant->getSpriteModelType() == type ? preferred : occupied).push_back({node.m, node.n});
    }
    return preferred.empty() ? occupied : preferred;
}

std::vector<AStarNode> DataManager::getAIPriorityHight(std::vector<AStarNode> nodes, const std::string& type,
                                                       int radius, int centreM, int centreN) const {
    // The list is a by-value copy, so the caller's nodes stay as they were and the result holds
    // the converted coordinates.
    for (AStarNode& node : nodes) AStar::changeForBigMN(node.m, node.n, radius, centreM, centreN);
    return getAIPriorityHight(nodes, type);
}
