// The emission shared by the two smoke sources.
#pragma once

#include <list>

#include "platform/d3dtypes.h"

class CSmokeParticle;

// accumulator += dt; while it holds more than one period (1 / rate): a particle of size 1 within
// 0.2 of the position (a sinking-ship puff when smoking, else a rising one) is appended and advanced
// by k periods, k counting from 0.
void EmitSmoke(std::list<CSmokeParticle*>& particles, float& accumulator, float rate, float dt,
               const D3DVECTOR& position, bool smoking);
