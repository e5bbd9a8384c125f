#pragma once

// What nearly every screen needs, in one include. For source files; a header names just what it uses.
#include "actions/Actions.h"
#include "core/Log.h"
#include "core/Text.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "widgets/Menu.h"
