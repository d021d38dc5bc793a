/*
 * Owns the gulls, the three wing key frames they all share and their material. Update moves each
 * gull and runs a single cry timer for the whole flock.
 */
#include "game/GullFlock.h"

#include "game/Gull.h"
#include "game/Random.h"
#include "game/SceneMaterial.h"

GullFlock::GullFlock(RenderContext* context) : material(CreateSceneMaterial(context, 1.0f, 0.5f)) {
    keyframes[0].Load("gull_bottom.x");
    keyframes[1].Load("gull_middle.x");
    keyframes[2].Load("gull_top.x");
    for (Gull*& g : gulls) g = new Gull();
    cryTimer = NextCryDelay();
}

GullFlock::~GullFlock() {
    for (Gull* g : gulls) delete g;
    for (XModel& k : keyframes) k.Destroy();
    ReleaseSceneMaterial(material);
}

// 0.5 to 3.5 seconds, in steps of 3 ms.
float GullFlock::NextCryDelay() { return float(Random::Next() % 1001) * 3.0f * 0.001f + 0.5f; }

void GullFlock::Update(float dt) {
    for (Gull* g : gulls) g->Update(keyframes, dt);
    cryTimer -= dt;
    if (cryTimer <= 0.0f) {
        // Drawn afresh, so a long frame brings one cry, not several.
        cryTimer = NextCryDelay();
        static const char* const cries[5] = {"Gulls1", "Gulls2", "Gulls3", "Gulls4", "Gulls5"};
        const char* cry = cries[Random::Next() % 5];
        // Calling an empty std::function would throw.
        if (playCue) playCue(cry);
    }
}

void GullFlock::Render(RenderContext* context) {
    for (Gull* g : gulls) g->Render(context, material);
}
