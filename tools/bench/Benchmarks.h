#pragma once

#include "json/Json.h"

class Sandbox;

// Each benchmark gets a process and a sandbox of its own, and returns its figures.

/// 2,000 moving sprites from one sheet, each changing its z-order every frame.
engine::Json benchmarkSprites(Sandbox& sandbox);

/// Snow and smoke enough to use all 2,000 particles.
engine::Json benchmarkParticles(Sandbox& sandbox);

/// The fullest town there is, all of it in view; and loading it with all, half and none of its walls.
engine::Json benchmarkTown(Sandbox& sandbox);

/// A whole attack on the fullest town, with 200 and with 400 mixed troops from four sides and all four spells.
engine::Json benchmarkBattle(Sandbox& sandbox);
engine::Json benchmarkBattle400(Sandbox& sandbox);

/// From home to a friend or an opponent and back, a hundred times: the work of each change of place, and the memory in
/// use after the 10th and the 100th.
engine::Json benchmarkTravel(Sandbox& sandbox);

/// The chat window open over a town, its four lists full and ten more messages arriving each second.
engine::Json benchmarkChat(Sandbox& sandbox);

/// Opening the social window for the first time, on a list of 100 rows.
engine::Json benchmarkSocialList(Sandbox& sandbox);
