#pragma once

#include "data/DataManager.h"
#include "map/TileMapLayer.h"
#include "protocol/HttpProtocolTool.h"
#include "sprite/TileMapSprite.h"

/// The server knows a building by the corner tile where it was last put down, wherever a finger holds it now.
/// The map waits for the reply, since an object that is cleared or cancelled is gone by then.
template <HttpProtocolType Type>
void TileMapSprite::report(const auto&... parameters) const {
    const Tile corner = model_->builder_clacSaveMN();
    HttpProtocolTool::sendDataWithPost<Type>({hub().getMap_layer(), &TileMapSprite::callback_normalOnHttpResponse},
                                             corner.m, corner.n, parameters...);
}
