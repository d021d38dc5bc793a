// Ten gulls wheeling over the battle, crying now and then through the game's sound cues.
#pragma once

#include <functional>

#include "framework/XModel.h"

class Gull;
struct RenderContext;

class GullFlock {
public:
    enum { kGulls = 10 };

    // The context gives the gulls a lit white material of their own.
    explicit GullFlock(RenderContext* context = nullptr);
    ~GullFlock();
    GullFlock(const GullFlock&) = delete;
    GullFlock& operator=(const GullFlock&) = delete;

    void Update(float dt);
    // Both passes, through whichever camera the pass applied.
    void Render(RenderContext* context);

    Gull* gulls[kGulls];
    float cryTimer;
    XModel keyframes[3];
    IDirect3DMaterial3* material;
    // Plays a cue by name once; the game sets it, without it the gulls are silent.
    std::function<void(const char*)> playCue;

private:
    static float NextCryDelay();
};
