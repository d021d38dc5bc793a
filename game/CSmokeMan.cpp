/*
 * Runs the smoke's life cycle: shots and hits add single particles, while the sources append more
 * to the same list on update. An update ages the particles, deletes the expired ones, lets the
 * sources emit and then sets the wind, which particles read on the next update. Drawing sorts that
 * list in place by view depth before the particles draw themselves.
 */
#include "game/CSmokeMan.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "game/CSmokeParticleBlast.h"
#include "game/CSmokeParticleShoot.h"
#include "game/CSmokeSmokingSpray.h"
#include "game/CSmokeSpray.h"
#include "game/Camera.h"
#include "game/RenderContext.h"
#include "game/TranslucentDrawState.h"

D3DVECTOR SmokeWind = {0.0f, 0.0f, 0.0f};

CSmokeMan::~CSmokeMan() {
    for (CSmokeParticle* p : particles) delete p;
    for (CSmokeSpray* s : sprays) delete s;
    for (CSmokeSmokingSpray* s : smokingSprays) delete s;
}

void CSmokeMan::AddShootSmoke(D3DVECTOR position, float size) {
    particles.push_back(new CSmokeParticleShoot(position, size));
}

void CSmokeMan::AddBlastSmoke(D3DVECTOR position, float size) {
    particles.push_back(new CSmokeParticleBlast(position, size));
}

CSmokeSpray* CSmokeMan::AddSpray(D3DVECTOR position) {
    sprays.push_back(new CSmokeSpray(position));
    return sprays.back();
}

CSmokeSmokingSpray* CSmokeMan::AddSmokingSpray(D3DVECTOR position) {
    smokingSprays.push_back(new CSmokeSmokingSpray(position));
    return smokingSprays.back();
}

void CSmokeMan::RemoveSpray(CSmokeSpray* spray) {
    if (!spray) return;
    sprays.remove(spray);
    delete spray;
}

void CSmokeMan::Update(float dt) {
    for (CSmokeParticle* p : particles) p->Update(dt);
    for (auto it = particles.begin(); it != particles.end();) {
        if ((*it)->age > (*it)->Lifetime()) {
            delete *it;
            it = particles.erase(it);
        } else {
            ++it;
        }
    }
    // Sources emit after the ageing pass, so that new particles, already advanced by their share
    // of the frame, do not age by dt as well.
    for (CSmokeSpray* s : sprays) s->Emit(particles, dt);
    for (CSmokeSmokingSpray* s : smokingSprays) s->Emit(particles, dt);
    // The weights add up to 1, so sway stays within -1 and 1; the pattern repeats after 4 pi,
    // about 12.6 s.
    const float sway = 0.4f * std::sin(clock) + 0.6f * std::sin(clock / 2.0f);
    SmokeWind = D3DVECTOR{sway, 1.0f, sway};
    clock += dt;
}

void CSmokeMan::Render(RenderContext* context, Camera* camera) {
    IDirect3DDevice3* device = context->pDevice;
    TranslucentDrawState state(device);
    D3DMATRIX identity = CMatrix4().ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    // m_Forward points from the scene to the camera, so its negative makes depth grow with the
    // distance ahead of the eye.
    const CVector3 towardsScene = camera->m_Forward * -1.0f;
    for (CSmokeParticle* p : particles) p->depth = (CVector3(p->position) - camera->m_Position).Dot(towardsScene);
    // The farthest first, so that the nearer smoke blends over it.
    for (auto i = particles.begin(); i != particles.end(); ++i)
        for (auto j = std::next(i); j != particles.end(); ++j)
            if ((*i)->depth < (*j)->depth) std::swap(*i, *j);
    for (CSmokeParticle* p : particles) p->Render(context, camera);
}
