// 3D sound: the listener, the settings of 3D buffers and how the listener hears them.
#include <algorithm>
#include <cmath>

#include "platform/dsound_internal.h"

namespace dsound {
namespace {

// Stores the 3D settings of the listener and of the sound buffers, and turns them into a left and
// a right gain. Setters check their values, then write them under the mixer's lock, either at once
// or as pending values that wait for a commit. A commit switches the listener and the registered
// buffers together. The gains come from the settings in force only, so a deferred change stays
// inaudible until then.
D3DVECTOR Vector(D3DVALUE x, D3DVALUE y, D3DVALUE z) { return D3DVECTOR{x, y, z}; }

D3DVECTOR Cross(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Length(const D3DVECTOR& v) { return std::sqrt(Dot(v, v)); }

bool Finite(D3DVALUE x, D3DVALUE y, D3DVALUE z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

// Keeps no settings of its own: they live in the mixer, so separate listener objects of one device
// read and change the same state.
class Listener final : public SingleInterface<IDirectSound3DListener, IID_IDirectSound3DListener> {
public:
    explicit Listener(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

    HRESULT GetPosition(LPD3DVECTOR position) override { return Get(&ListenerState::position, position); }
    HRESULT GetVelocity(LPD3DVECTOR velocity) override { return Get(&ListenerState::velocity, velocity); }
    HRESULT GetOrientation(LPD3DVECTOR front, LPD3DVECTOR top) override {
        if (!front || !top) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(mixer_->lock);
        *front = mixer_->listener.current.front;
        *top = mixer_->listener.current.top;
        return DS_OK;
    }
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override {
        return Set(&ListenerState::position, x, y, z, apply);
    }
    HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override {
        return Set(&ListenerState::velocity, x, y, z, apply);
    }
    HRESULT SetOrientation(D3DVALUE fx, D3DVALUE fy, D3DVALUE fz, D3DVALUE tx, D3DVALUE ty, D3DVALUE tz,
                           DWORD apply) override {
        // Checked first because a NaN would make the comparison below false and pass as a valid
        // orientation.
        if (!Finite(fx, fy, fz) || !Finite(tx, ty, tz)) return DSERR_INVALIDPARAM;
        const D3DVECTOR front = Vector(fx, fy, fz);
        const D3DVECTOR top = Vector(tx, ty, tz);
        // Parallel (or null) vectors leave the listener's right undefined.
        if (Length(Cross(top, front)) <= 1e-6f * std::max(1.0f, Length(front) * Length(top))) {
            return DSERR_INVALIDPARAM;
        }
        // Both vectors change under one lock and with the same `apply`, so the mix can't meet a
        // new front with an old top, a pair that might be parallel.
        std::lock_guard<std::mutex> guard(mixer_->lock);
        mixer_->listener.Set(&ListenerState::front, front, apply);
        mixer_->listener.Set(&ListenerState::top, top, apply);
        return DS_OK;
    }
    HRESULT CommitDeferredSettings() override {
        // Takes no lock here: Commit3D takes it, and a std::mutex must not be locked twice by one
        // thread.
        mixer_->Commit3D();
        return DS_OK;
    }

private:
    HRESULT Get(D3DVECTOR ListenerState::*member, LPD3DVECTOR out) {
        if (!out) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(mixer_->lock);
        *out = mixer_->listener.current.*member;
        return DS_OK;
    }
    HRESULT Set(D3DVECTOR ListenerState::*member, D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
        if (!Finite(x, y, z)) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(mixer_->lock);
        // An immediate set also overwrites the pending value, so a later commit can't bring back
        // an older deferred one.
        mixer_->listener.Set(member, Vector(x, y, z), apply);
        return DS_OK;
    }

    std::shared_ptr<Mixer> mixer_;
};

}  // namespace

IDirectSound3DListener* NewListener(std::shared_ptr<Mixer> mixer) { return new Listener(std::move(mixer)); }

// Holds the lock across the listener and the buffers, so no block is mixed with only some of the
// new settings.
void Mixer::Commit3D() {
    std::lock_guard<std::mutex> guard(lock);
    listener.Commit();
    for (SoundBuffer* buffer : buffers) buffer->Commit3D();
}

// Reads the value in force; a deferred one shows up here only after the commit.
template <class Value>
HRESULT SoundBuffer::Get3D(Value SourceState::*member, Value* out) {
    if (!out) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    *out = source_.current.*member;
    return DS_OK;
}

// The template's body is in this source file, so its callers belong here too.
template <class Value>
HRESULT SoundBuffer::Set3D(Value SourceState::*member, const Value& value, DWORD apply) {
    std::lock_guard<std::mutex> guard(mixer_->lock);
    source_.Set(member, value, apply);
    return DS_OK;
}

HRESULT SoundBuffer::GetPosition(LPD3DVECTOR position) { return Get3D(&SourceState::position, position); }

HRESULT SoundBuffer::GetVelocity(LPD3DVECTOR velocity) { return Get3D(&SourceState::velocity, velocity); }

HRESULT SoundBuffer::GetMinDistance(LPD3DVALUE distance) { return Get3D(&SourceState::minDistance, distance); }

HRESULT SoundBuffer::GetMaxDistance(LPD3DVALUE distance) { return Get3D(&SourceState::maxDistance, distance); }

HRESULT SoundBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
    if (!Finite(x, y, z)) return DSERR_INVALIDPARAM;
    return Set3D(&SourceState::position, Vector(x, y, z), apply);
}

HRESULT SoundBuffer::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
    if (!Finite(x, y, z)) return DSERR_INVALIDPARAM;
    return Set3D(&SourceState::velocity, Vector(x, y, z), apply);
}

HRESULT SoundBuffer::SetMinDistance(D3DVALUE distance, DWORD apply) {
    // Written as !(distance > 0) so that NaN fails as well. Zero must stay out because Gains3D
    // divides by a distance clamped to at least this value. The order of minimum and maximum is
    // not checked here; Gains3D copes with either.
    if (!(distance > 0.0f) || !std::isfinite(distance)) return DSERR_INVALIDPARAM;
    return Set3D(&SourceState::minDistance, distance, apply);
}

HRESULT SoundBuffer::SetMaxDistance(D3DVALUE distance, DWORD apply) {
    if (!(distance > 0.0f) || !std::isfinite(distance)) return DSERR_INVALIDPARAM;
    return Set3D(&SourceState::maxDistance, distance, apply);
}

void SoundBuffer::Gains3D(float* left, float* right) const {
    const ListenerState& ear = mixer_->listener.current;
    const SourceState& source = source_.current;
    const D3DVECTOR offset = Vector(source.position.x - ear.position.x, source.position.y - ear.position.y,
                                    source.position.z - ear.position.z);
    const float distance = Length(offset);
    // A maximum below the minimum cannot be reached: the sound stays at full level.
    const float nearest = source.minDistance;
    // std::clamp needs its lower bound not to exceed the upper one.
    const float farthest = std::max(source.maxDistance, nearest);
    // With a minimum of 1 and a maximum of 10, a distance of 0.5 gives 1, 4 gives 0.25, and 50
    // gives 0.1.
    const float gain = nearest / std::clamp(distance, nearest, farthest);
    // Points to the listener's right: the default top (0,1,0) and front (0,0,1) give (1,0,0).
    // SetOrientation keeps its length above zero.
    const D3DVECTOR sideways = Cross(ear.top, ear.front);
    // Cosine of the angle between the source and the right-hand axis; a source at the listener's
    // own position counts as centred. With the default listener, an offset of (3,0,4) gives 3/5 =
    // 0.6, so the left gain falls to 0.4 of the full gain and the right one keeps all of it.
    const float side = distance > 0.0f ? Dot(offset, sideways) / (distance * Length(sideways)) : 0.0f;
    // Rounding can push the quotient slightly past 1, which would turn a gain negative.
    const float s = std::clamp(side, -1.0f, 1.0f);
    *left = gain * (s > 0.0f ? 1.0f - s : 1.0f);
    *right = gain * (s < 0.0f ? 1.0f + s : 1.0f);
}

}  // namespace dsound
