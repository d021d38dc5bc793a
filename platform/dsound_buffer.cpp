// Primary and secondary sound buffers: play state, locks, notifications and their share of the mix.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dsound_internal.h"

namespace dsound {
namespace {

// Hundredths of a decibel to a linear factor; the minimum is silence.
float Attenuation(LONG hundredths) {
    // The formula alone would still leave a factor of 0.00001 at -10000.
    if (hundredths <= DSBVOLUME_MIN) return 0.0f;
    // Dividing by 2000 turns hundredths of a decibel into an amplitude exponent: -2000 gives 0.1,
    // and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, DWORD flags, const WAVEFORMATEX& format,
                         std::shared_ptr<SampleData> samples)
    : mixer_(std::move(mixer)), flags_(flags), format_(format), samples_(std::move(samples)) {
    frequency_ = format_.nSamplesPerSec;
    // Registered last, once the fields are set, because the mixer can reach the buffer as soon as
    // the lock is free.
    std::lock_guard<std::mutex> guard(mixer_->lock);
    mixer_->buffers.push_back(this);
}

// A primary buffer stays off the mixer's list and is never mixed. Its empty sample block lets
// Size() return 0 without a null check.
SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, DWORD flags)
    : mixer_(std::move(mixer)), flags_(flags), samples_(std::make_shared<SampleData>()) {}

// The mixer's list holds plain pointers, so a secondary buffer must leave it, under the lock,
// before its memory goes.
SoundBuffer::~SoundBuffer() {
    if (IsPrimary()) return;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    auto& list = mixer_->buffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

HRESULT SoundBuffer::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown goes through one fixed base, since the class inherits it several times and callers
    // compare these pointers for identity.
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer) {
        *ppv = static_cast<IDirectSoundBuffer*>(this);
    } else if (riid == IID_IDirectSoundNotify && (flags_ & DSBCAPS_CTRLPOSITIONNOTIFY) && !IsPrimary()) {
        *ppv = static_cast<IDirectSoundNotify*>(this);
    } else if (riid == IID_IDirectSound3DBuffer && Is3D()) {
        *ppv = static_cast<IDirectSound3DBuffer*>(this);
    } else if (riid == IID_IDirectSound3DListener && IsPrimary() && (flags_ & DSBCAPS_CTRL3D)) {
        *ppv = NewListener(mixer_);
        // Returns early because the new listener already carries the caller's reference; the
        // AddRef below would count this buffer instead.
        return S_OK;
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG SoundBuffer::AddRef() { return ++refs_; }

ULONG SoundBuffer::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT SoundBuffer::GetCaps(LPDSBCAPS caps) {
    // The caller must fill in dwSize beforehand; a smaller structure is refused before anything is
    // written to it.
    if (!caps || caps->dwSize < sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = flags_ | (IsPrimary() ? 0 : DSBCAPS_LOCSOFTWARE);
    caps->dwBufferBytes = Size();
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(LPDWORD play, LPDWORD write) {
    if (IsPrimary()) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    // Whole frames only: a cursor of 2.75 with 4-byte frames reports byte 8. Play and write
    // positions are the same.
    const DWORD at = static_cast<DWORD>(cursor_) * format_.nBlockAlign;
    if (play) *play = at;
    if (write) *write = at;
    return DS_OK;
}

HRESULT SoundBuffer::GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) {
    if (!format && !written) return DSERR_INVALIDPARAM;
    WAVEFORMATEX current;
    if (IsPrimary()) {
        // The primary has no format of its own and reports the mixer's output, which SetFormat can
        // change, hence the lock.
        std::lock_guard<std::mutex> guard(mixer_->lock);
        current = mixer_->output;
    } else {
        current = format_;
    }
    if (format) std::memcpy(format, &current, std::min<DWORD>(size, sizeof(WAVEFORMATEX)));
    // Gives the full size even if less was copied, so a caller can pass a null format to ask how
    // much room it needs.
    if (written) *written = sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LPLONG volume) {
    if (!volume) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    *volume = volume_;
    return DS_OK;
}

HRESULT SoundBuffer::GetPan(LPLONG pan) {
    if (!pan) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    *pan = pan_;
    return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(LPDWORD frequency) {
    if (!frequency) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    *frequency = frequency_;
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(LPDWORD status) {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    *status = (playing_ ? DSBSTATUS_PLAYING : 0) | (playing_ && looping_ ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

// Hands out a private copy of the region, so the mixer keeps playing the old samples until Unlock
// copies the new ones back. The caller holds the lock and has checked the range.
HRESULT SoundBuffer::StageRegion(DWORD offset, DWORD bytes, LPVOID* part, LPDWORD count) {
    Staged region{offset, std::vector<uint8_t>(bytes)};
    std::memcpy(region.bytes.data(), samples_->bytes.data() + offset, bytes);
    // Moving the entry, now or when the list grows, keeps the vector's heap block, so pointers
    // already handed out stay valid.
    staged_.push_back(std::move(region));
    *part = staged_.back().bytes.data();
    *count = bytes;
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                          LPDWORD bytes2, DWORD flags) {
    if (IsPrimary()) return DSERR_INVALIDCALL;
    if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    const DWORD size = Size();
    // Comes before the entire-buffer case, which overrides the offset if both flags are set.
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = static_cast<DWORD>(cursor_) * format_.nBlockAlign;
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    }
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    // A region past the end wraps to the start: with a size of 100, offset 80 and 50 bytes, the
    // first part has 20 bytes and the second 30 from offset 0.
    const DWORD first = std::min(bytes, size - offset);
    const DWORD second = bytes - first;
    // Tested before anything is staged, so a refused call leaves no copy behind.
    if (second > 0 && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
    StageRegion(offset, first, part1, bytes1);
    if (part2) *part2 = nullptr;
    if (bytes2) *bytes2 = 0;
    if (second > 0) StageRegion(0, second, part2, bytes2);
    return DS_OK;
}

// Finds the staged copy by the address Lock gave out; an unknown pointer changes nothing.
HRESULT SoundBuffer::CommitRegion(LPVOID part, DWORD count) {
    auto it = std::find_if(staged_.begin(), staged_.end(),
                           [part](const Staged& s) { return s.bytes.data() == part; });
    if (it == staged_.end()) return DSERR_INVALIDPARAM;
    // A count below the locked size writes only that many bytes and drops the rest with the copy;
    // a larger one is cut to the locked size.
    const DWORD n = std::min<DWORD>(count, static_cast<DWORD>(it->bytes.size()));
    std::memcpy(samples_->bytes.data() + it->offset, it->bytes.data(), n);
    staged_.erase(it);
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) {
    if (IsPrimary()) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    HRESULT hr = CommitRegion(part1, bytes1);
    // The second part is written only if the first was accepted.
    if (SUCCEEDED(hr) && part2) hr = CommitRegion(part2, bytes2);
    return hr;
}

HRESULT SoundBuffer::Play(DWORD, DWORD, DWORD flags) {
    if (IsPrimary()) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    // Updated even while playing, so a second Play can switch looping on or off without moving the
    // cursor. After Stop, Play goes on from where the cursor stood.
    looping_ = (flags & DSBPLAY_LOOPING) != 0;
    if (playing_) return DS_OK;
    playing_ = true;
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position) {
    if (IsPrimary()) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    if (position >= Size()) return DSERR_INVALIDPARAM;
    // Rounds down to a whole frame: byte 7 with 4-byte frames becomes frame 1. The check above
    // keeps the cursor below the frame count, as MixInto requires.
    cursor_ = position / format_.nBlockAlign;
    return DS_OK;
}

HRESULT SoundBuffer::SetFormat(LPCWAVEFORMATEX format) {
    if (!IsPrimary()) return DSERR_INVALIDCALL;
    if (!format) return DSERR_INVALIDPARAM;
    const WAVEFORMATEX& f = *format;
    if (f.wFormatTag != WAVE_FORMAT_PCM || (f.nChannels != 1 && f.nChannels != 2) || f.wBitsPerSample != 16 ||
        f.nBlockAlign != f.nChannels * 2 || f.nSamplesPerSec < 8000 || f.nSamplesPerSec > 192000) {
        return DSERR_BADFORMAT;
    }
    return mixer_->ChangeOutput(f);
}

void SoundBuffer::UpdateGains() {
    const float volume = Attenuation(volume_);
    gainLeft_ = volume * (pan_ > 0 ? Attenuation(-pan_) : 1.0f);
    gainRight_ = volume * (pan_ < 0 ? Attenuation(pan_) : 1.0f);
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
    if (!(flags_ & DSBCAPS_CTRLVOLUME) || IsPrimary()) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    volume_ = volume;
    UpdateGains();
    return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
    if (!(flags_ & DSBCAPS_CTRLPAN) || IsPrimary()) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    pan_ = pan;
    UpdateGains();
    return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency) {
    if (!(flags_ & DSBCAPS_CTRLFREQUENCY) || IsPrimary()) return DSERR_CONTROLUNAVAIL;
    // Replaced before the range check, as the constant stands for the buffer's own rate and not
    // for a frequency.
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = format_.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    frequency_ = frequency;
    return DS_OK;
}

HRESULT SoundBuffer::Stop() {
    if (IsPrimary()) return DS_OK;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    // Stopping a silent buffer must not set the stop events again. The cursor stays where it is.
    if (playing_) StopPlaying();
    return DS_OK;
}

HRESULT SoundBuffer::SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) {
    if (count > 0 && !positions) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->lock);
    if (playing_) return DSERR_INVALIDCALL;
    // Checks the whole list before replacing the old one, so a bad entry leaves the earlier
    // notifications in place. A count of 0 clears them.
    for (DWORD i = 0; i < count; ++i) {
        if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= Size()) return DSERR_INVALIDPARAM;
        if (!positions[i].hEventNotify) return DSERR_INVALIDPARAM;
    }
    notify_.assign(positions, positions + count);
    return DS_OK;
}

SoundBuffer* SoundBuffer::Duplicate() {
    // Constructed before the lock is taken, because the constructor locks the same mutex. The copy
    // is listed at once but not playing, so the mixer skips it while its settings are filled in.
    auto* copy = new SoundBuffer(mixer_, flags_, format_, samples_);
    std::lock_guard<std::mutex> guard(mixer_->lock);
    copy->volume_ = volume_;
    copy->pan_ = pan_;
    copy->frequency_ = frequency_;
    // The gains are derived values, so they must be worked out again from the copied volume and
    // pan.
    copy->UpdateGains();
    return copy;
}

void SoundBuffer::NotifyPassed(DWORD from, DWORD to) {
    for (const auto& n : notify_) {
        const DWORD o = n.dwOffset;
        // The stop marker is the largest DWORD and would otherwise pass for an offset beyond
        // `from` at each wrap.
        if (o == DSBPN_OFFSETSTOP) continue;
        // When `to` is not above `from`, the cursor has wrapped: moving from 96 to 4 covers
        // offsets above 96 and those up to 4.
        const bool passed = from < to ? (o > from && o <= to) : (o > from || o <= to);
        if (passed) SetEvent(n.hEventNotify);
    }
}

// Shared by Stop and the end of a one-shot, so both set the stop events. The caller holds the
// lock.
void SoundBuffer::StopPlaying() {
    playing_ = false;
    for (const auto& n : notify_) {
        if (n.dwOffset == DSBPN_OFFSETSTOP) SetEvent(n.hEventNotify);
    }
}

float SoundBuffer::Sample(DWORD frame, int channel) const {
    const uint8_t* p = samples_->bytes.data() + static_cast<size_t>(frame) * format_.nBlockAlign;
    // 8-bit samples are unsigned around 128; scaled to the 16-bit range, 128 becomes 0, 255
    // becomes 32512 and 0 becomes -32768.
    if (format_.wBitsPerSample == 8) return (static_cast<int>(p[channel]) - 128) * 256.0f;
    int16_t v;
    // Copied bytewise, which needs no alignment of the sample data.
    std::memcpy(&v, p + 2 * channel, sizeof v);
    return v;
}

void SoundBuffer::MixInto(float* accum, DWORD frames, DWORD outRate, WORD outChannels) {
    if (!playing_) return;
    const DWORD total = Frames();
    // Source frames per output frame: 11025 Hz into 22050 Hz gives 0.5, so each source frame spans
    // two output frames.
    const double step = static_cast<double>(frequency_) / outRate;
    // For mono this is channel 0 again, so both sides read the same sample.
    const int last = format_.nChannels - 1;
    float gainLeft = gainLeft_;
    float gainRight = gainRight_;
    if (Is3D()) {
        // Replaces the stored gains, so pan has no effect on a 3D buffer; volume is applied again
        // below.
        Gains3D(&gainLeft, &gainRight);
        gainLeft *= Attenuation(volume_);
        gainRight *= Attenuation(volume_);
    }
    for (DWORD i = 0; i < frames && playing_; ++i) {
        // Linear interpolation towards the next frame; past the end of a one-shot, towards silence.
        const DWORD at = static_cast<DWORD>(cursor_);
        const float t = static_cast<float>(cursor_ - at);
        // The value `total` marks that no frame follows, and is read as silence below. Halfway
        // between samples of 1000 and 2000 the result is 1500.
        const DWORD next = at + 1 < total ? at + 1 : (looping_ ? 0 : total);
        float left = Sample(at, 0);
        float right = Sample(at, last);
        if (t > 0.0f) {
            const float nextLeft = next < total ? Sample(next, 0) : 0.0f;
            const float nextRight = next < total ? Sample(next, last) : 0.0f;
            left += (nextLeft - left) * t;
            right += (nextRight - right) * t;
        }
        // A 3D source is a single point, so its channels are averaged and only the gains place it
        // left or right.
        if (Is3D()) left = right = 0.5f * (left + right);
        if (outChannels == 2) {
            accum[2 * i] += left * gainLeft;
            accum[2 * i + 1] += right * gainRight;
        } else {
            accum[i] += 0.5f * (left * gainLeft + right * gainRight);
        }
        cursor_ += step;
        if (cursor_ >= total) {
            if (looping_) {
                // Keeps the fraction, so the loop doesn't drift: with 100 frames, 100.5 becomes
                // 0.5.
                cursor_ = std::fmod(cursor_, static_cast<double>(total));
            } else {
                // Rewound so that the next Play starts from the beginning.
                cursor_ = 0.0;
                StopPlaying();
                break;
            }
        }
        const DWORD now = static_cast<DWORD>(cursor_);
        // Runs only when the cursor reaches another whole frame; at a step of 0.5 that is every
        // second output frame.
        if (now != at) NotifyPassed(at * format_.nBlockAlign, now * format_.nBlockAlign);
    }
}

}  // namespace dsound
