// The stand-in's 3D sound, mixed by hand: what the listener hears of a 3D buffer where it stands,
// settings held until the commit, and what a device without 3D refuses.
#include <gtest/gtest.h>

#include <vector>

#include "ManualDevice.h"
#include "platform/dsound.h"

namespace {

// Well inside the 16-bit range, and large enough that one output step is 0.0001 of gain, far below
// the 2e-3 tolerance of the checks.
const int16_t kLevel = 10000;

// A looping mono 3D buffer of a constant level, so that one mixed frame shows both gains.
class DirectSound3D : public ::testing::Test {
protected:
    // The primary made here is a second one: ManualDevice creates its own without DSBCAPS_CTRL3D,
    // and a listener can be queried from a 3D primary only. The buffer starts looping last, so the
    // tests need only move things and mix.
    void SetUp() override {
        DSBUFFERDESC desc{36, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, GUID_NULL};
        ASSERT_EQ(device_.Get()->CreateSoundBuffer(&desc, &primary_, nullptr), DS_OK);
        void* listener = nullptr;
        ASSERT_EQ(primary_->QueryInterface(IID_IDirectSound3DListener, &listener), DS_OK);
        listener_ = static_cast<IDirectSound3DListener*>(listener);
        buffer_ = Make3D();
        ASSERT_NE(buffer_, nullptr);
        void* placed = nullptr;
        ASSERT_EQ(buffer_->QueryInterface(IID_IDirectSound3DBuffer, &placed), DS_OK);
        placed_ = static_cast<IDirectSound3DBuffer*>(placed);
        // With the minimum at 10 the expected gain is 10 / distance: 20 away gives 0.5. The
        // maximum of 1000 sets the floor at 10 / 1000 = 0.01.
        placed_->SetMinDistance(10.0f, DS3D_IMMEDIATE);
        placed_->SetMaxDistance(1000.0f, DS3D_IMMEDIATE);
        ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    }
    // The null checks matter because gtest runs TearDown even after a fatal assertion in SetUp,
    // when the later pointers are still unset. The interfaces go before device_, which is
    // destroyed with the fixture afterwards.
    void TearDown() override {
        if (placed_) placed_->Release();
        if (buffer_) buffer_->Release();
        if (listener_) listener_->Release();
        if (primary_) primary_->Release();
    }

    // Returns a buffer the caller must release, or null if creation fails. 400 bytes of 16-bit
    // mono are 200 frames, and each is filled with the same level, so it does not matter where the
    // play cursor stands.
    IDirectSoundBuffer* Make3D() {
        WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
        DSBUFFERDESC desc{36, DSBCAPS_CTRL3D, 400, 0, &mono, GUID_NULL};
        IDirectSoundBuffer* buffer = nullptr;
        if (FAILED(device_.Get()->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
        void* p = nullptr;
        DWORD n = 0;
        buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        std::vector<int16_t> level(n / 2, kLevel);
        std::memcpy(p, level.data(), n);
        buffer->Unlock(p, n, nullptr, 0);
        return buffer;
    }

    // The left and right gains of the next mixed frame.
    std::pair<double, double> Heard() {
        // One stereo frame is two samples, left then right. Mixing also moves the play cursor on
        // by a frame, which the constant level hides.
        const std::vector<int16_t> out = device_.Mix(1);
        return {out[0] / double(kLevel), out[1] / double(kLevel)};
    }

    ManualDevice device_;
    IDirectSoundBuffer* primary_ = nullptr;
    IDirectSound3DListener* listener_ = nullptr;
    IDirectSoundBuffer* buffer_ = nullptr;
    IDirectSound3DBuffer* placed_ = nullptr;
};

TEST_F(DirectSound3D, DistanceAndSideFromTheListenerSetBothChannels) {
    // The expected gain falls with distance, and the channel away from the sound is scaled by one
    // minus the sideways share of its direction. For "half right" the distance from (0, 0, 0) to
    // (10, 0, 10) is 14.14, so the right gain is 10 / 14.14 = 0.7071. The sideways share is also
    // 0.7071, so the left gain is 0.7071 * 0.2929 = 0.207. Straight behind is as loud as straight
    // ahead.
    struct Case {
        const char* what;
        D3DVECTOR ear, front, top, source;
        double left, right;
    } cases[] = {
        {"inside the minimum distance", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 5}, 1.0, 1.0},
        {"twice the minimum ahead", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 20}, 0.5, 0.5},
        {"four times behind", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, -40}, 0.25, 0.25},
        {"on the right", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {20, 0, 0}, 0.0, 0.5},
        {"on the left", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-20, 0, 0}, 0.5, 0.0},
        {"half right", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {10, 0, 10}, 0.7071 * (1 - 0.7071), 0.7071},
        {"at the maximum", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1000}, 0.01, 0.01},
        {"past the maximum: no further fall", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 4000}, 0.01, 0.01},
        {"the listener moved", {100, 5, 0}, {0, 0, 1}, {0, 1, 0}, {100, 5, 20}, 0.5, 0.5},
        {"facing +x, +z is left", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 20}, 0.5, 0.0},
        {"upside down, +x is left", {0, 0, 0}, {0, 0, 1}, {0, -1, 0}, {20, 0, 0}, 0.5, 0.0},
        {"top not square to front", {0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {20, 0, 0}, 0.0, 0.5},
        {"on the listener", {3, 0, 3}, {0, 0, 1}, {0, 1, 0}, {3, 0, 3}, 1.0, 1.0},
    };
    // Every case sets ear, orientation and source anew, so none depends on the one before. The
    // orientation call is asserted because a refused one would leave the previous case's axes in
    // force.
    for (const Case& c : cases) {
        listener_->SetPosition(c.ear.x, c.ear.y, c.ear.z, DS3D_IMMEDIATE);
        ASSERT_EQ(listener_->SetOrientation(c.front.x, c.front.y, c.front.z, c.top.x, c.top.y, c.top.z,
                                            DS3D_IMMEDIATE), DS_OK) << c.what;
        placed_->SetPosition(c.source.x, c.source.y, c.source.z, DS3D_IMMEDIATE);
        const auto heard = Heard();
        EXPECT_NEAR(heard.first, c.left, 2e-3) << c.what;
        EXPECT_NEAR(heard.second, c.right, 2e-3) << c.what;
    }
}

TEST_F(DirectSound3D, DeferredSettingsWaitForTheCommitOfTheListener) {
    placed_->SetPosition(0, 0, 20, DS3D_IMMEDIATE);
    ASSERT_NEAR(Heard().first, 0.5, 2e-3);

    // Settings of both the buffer and the listener are deferred here, yet the single commit below
    // is made on the listener and must apply them all.
    placed_->SetPosition(-40, 0, 0, DS3D_DEFERRED);
    placed_->SetMinDistance(20.0f, DS3D_DEFERRED);
    listener_->SetPosition(0, 0, -20, DS3D_DEFERRED);
    listener_->SetOrientation(0, 0, -1, 0, 1, 0, DS3D_DEFERRED);
    listener_->SetVelocity(1, 2, 3, DS3D_DEFERRED);
    placed_->SetVelocity(4, 5, 6, DS3D_DEFERRED);
    auto heard = Heard();
    EXPECT_NEAR(heard.first, 0.5, 2e-3) << "nothing changed before the commit";
    EXPECT_NEAR(heard.second, 0.5, 2e-3);
    D3DVECTOR v{};
    placed_->GetPosition(&v);
    EXPECT_FLOAT_EQ(v.z, 20.0f) << "the gets answer what is in force";

    ASSERT_EQ(listener_->CommitDeferredSettings(), DS_OK);
    // From (0, 0, -20) facing -z the sound at (-40, 0, 0) lies to the right and front, 44.7 away.
    heard = Heard();
    // The offset from the listener is (-40, 0, 20), so the distance is sqrt(1600 + 400) = 44.72,
    // and the committed minimum of 20 gives 20 / 44.72 = 0.447 on the right. Facing -z with +y up
    // puts -x on the right, so the sideways share is 40 / 44.72 = 0.894 and the left keeps 0.447 *
    // 0.106 = 0.047.
    EXPECT_NEAR(heard.first, 20 / 44.72 * (1 - 40 / 44.72), 2e-3);
    EXPECT_NEAR(heard.second, 20 / 44.72, 2e-3);
    placed_->GetPosition(&v);
    EXPECT_FLOAT_EQ(v.x, -40.0f);
    listener_->GetVelocity(&v);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    placed_->GetVelocity(&v);
    EXPECT_FLOAT_EQ(v.z, 6.0f);
    D3DVECTOR front{}, top{};
    listener_->GetOrientation(&front, &top);
    EXPECT_FLOAT_EQ(front.z, -1.0f);

    // A duplicate has its own place, at the defaults.
    IDirectSoundBuffer* copy = nullptr;
    // The source buffer now stands at x = -40 with distances 20 and 1000, so reading zero and the
    // default distances shows that none of these were copied.
    ASSERT_EQ(device_.Get()->DuplicateSoundBuffer(buffer_, &copy), DS_OK);
    void* placed = nullptr;
    ASSERT_EQ(copy->QueryInterface(IID_IDirectSound3DBuffer, &placed), DS_OK);
    auto* copy3D = static_cast<IDirectSound3DBuffer*>(placed);
    D3DVALUE minimum = 0, maximum = 0;
    copy3D->GetPosition(&v);
    copy3D->GetMinDistance(&minimum);
    copy3D->GetMaxDistance(&maximum);
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(minimum, DS3D_DEFAULTMINDISTANCE);
    EXPECT_FLOAT_EQ(maximum, DS3D_DEFAULTMAXDISTANCE);
    copy3D->Release();
    copy->Release();
}

TEST_F(DirectSound3D, RefusesWhatHasNoPlace) {
    // Front (0, 0, 1) and top (0, 0, 2) span no plane, so no sideways axis can be derived from
    // them. Length alone is no reason to refuse.
    EXPECT_EQ(listener_->SetOrientation(0, 0, 1, 0, 0, 2, DS3D_IMMEDIATE), DSERR_INVALIDPARAM) << "parallel";
    EXPECT_EQ(listener_->SetOrientation(0, 0, 0, 0, 1, 0, DS3D_IMMEDIATE), DSERR_INVALIDPARAM) << "null front";
    EXPECT_EQ(placed_->SetMinDistance(0.0f, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(placed_->SetMaxDistance(-1.0f, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    // Neither the listener nor the buffer has been moved in this test, so the sound lies within
    // the minimum distance and is heard at full gain.
    EXPECT_NEAR(Heard().first, 1.0, 2e-3) << "the refused settings changed nothing";

    // Only 3D buffers have a place, only a 3D primary a listener.
    WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    // Volume control alone does not make a buffer 3D. Both queries below are expected to fail, so
    // there is no interface in none to release.
    DSBUFFERDESC flat{36, DSBCAPS_CTRLVOLUME, 400, 0, &mono, GUID_NULL};
    IDirectSoundBuffer* plain = nullptr;
    ASSERT_EQ(device_.Get()->CreateSoundBuffer(&flat, &plain, nullptr), DS_OK);
    void* none = nullptr;
    EXPECT_EQ(plain->QueryInterface(IID_IDirectSound3DBuffer, &none), E_NOINTERFACE);
    plain->Release();
    DSBUFFERDESC desc{36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, GUID_NULL};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(device_.Get()->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &none), E_NOINTERFACE);
    primary->Release();
}

TEST(DirectSoundWithout3D, RefusesA3DPrimaryAnd3DBuffersWithNotImplemented) {
    // The switch must be off before the ManualDevice is constructed. Turning it back on straight
    // afterwards also leaves 3D available to tests that run later in the same process.
    DirectSoundSet3DSupport(false);
    {
        ManualDevice device;
        DirectSoundSet3DSupport(true);  // the device keeps what it was made with
        IDirectSoundBuffer* none = nullptr;
        DSBUFFERDESC primary{36, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, GUID_NULL};
        EXPECT_EQ(device.Get()->CreateSoundBuffer(&primary, &none, nullptr), E_NOTIMPL);
        WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
        DSBUFFERDESC placed{36, DSBCAPS_CTRL3D, 400, 0, &mono, GUID_NULL};
        EXPECT_EQ(device.Get()->CreateSoundBuffer(&placed, &none, nullptr), E_NOTIMPL);
        // Both refusals must leave the out pointer untouched, which is also why nothing is
        // released here.
        EXPECT_EQ(none, nullptr);
    }
}

}  // namespace
