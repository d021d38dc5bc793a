/*
 * Plays one decoded sound as overlapping voices. The slots of m_Voices are split by index between
 * m_Active, which have a voice, and m_Free, which are null. A play takes an idle active voice or
 * duplicates one into a free slot; ended voices go back to m_Free through CollectWaitHandles,
 * OnHandleSignalled or Stop. Once decoding succeeds, one voice always stays active, because later
 * duplicates need a buffer to copy from; if it fails, both lists stay empty and nothing plays.
 */
#include "audio/CAudioStatic.h"

#include <algorithm>

#include "audio/DecodeSound.h"

namespace {

const DWORD kBufferFlags = DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_LOCSOFTWARE;

}  // namespace

CAudioStatic::CAudioStatic(IDirectSound* device, const void* data, uint32_t size, int voices)
    : CAudio(device), m_Voices(static_cast<size_t>(std::max(1, voices)), nullptr) {
    IDirectSoundBuffer* buffer = DecodeSound(m_pDevice, data, size, kBufferFlags);
    StaticVoice* first = buffer ? StaticVoice::Attach(buffer) : nullptr;
    if (!first) return;
    m_Voices[0] = first;
    m_Active.push_back(0);
    // Free slots hold no buffer yet: with 4 voices, m_Active is {0} and m_Free is {1, 2, 3}.
    for (int i = 1; i < static_cast<int>(m_Voices.size()); ++i) m_Free.push_back(i);
}

CAudioStatic::~CAudioStatic() {
    for (StaticVoice* voice : m_Voices) delete voice;
}

bool CAudioStatic::ReclaimIfIdle(int index) {
    StaticVoice* voice = m_Voices[index];
    // The slot can be null, since a wait entry may name a voice released after it was collected. A
    // paused voice is not playing either, but must survive for Resume.
    if (!voice || voice->m_bPaused || m_Active.size() <= 1 || voice->IsPlaying()) return false;
    Release(index);
    return true;
}

void CAudioStatic::Release(int index) {
    delete m_Voices[index];
    m_Voices[index] = nullptr;
    // The index must be in m_Active: erasing end() is undefined.
    m_Active.erase(std::find(m_Active.begin(), m_Active.end(), index));
    m_Free.push_back(index);
}

int CAudioStatic::ChooseVoice() {
    if (m_Active.empty()) return -1;
    // Any idle voice that is not holding a paused play will do, so that voices whose end went
    // unheard are not lost to the pool.
    for (int index : m_Active) {
        StaticVoice* voice = m_Voices[index];
        if (!voice->m_bPaused && !voice->IsPlaying()) return index;
    }
    if (m_Free.empty()) return -1;
    const int index = m_Free.front();
    IDirectSoundBuffer* copy = nullptr;
    // The duplicate shares the sample memory of the first active voice. The slot leaves m_Free
    // only after both calls succeed, so a failure loses none. With 2 voices both playing, a third
    // play never gets here and returns -1.
    if (FAILED(m_pDevice->DuplicateSoundBuffer(m_Voices[m_Active.front()]->m_pBuffer, &copy))) return -1;
    StaticVoice* voice = StaticVoice::Attach(copy);
    if (!voice) return -1;
    m_Voices[index] = voice;
    m_Free.pop_front();
    m_Active.push_back(index);
    return index;
}

int CAudioStatic::Play(bool loop) {
    const int index = ChooseVoice();
    if (index >= 0) m_Voices[index]->Start(loop);
    return index;
}

int CAudioStatic::PlayEx(float volume, float pan, bool loop) {
    const int index = ChooseVoice();
    if (index < 0) return -1;
    StaticVoice* voice = m_Voices[index];
    // Set before Start, so that the first samples already have the new pan and volume.
    voice->m_pBuffer->SetPan(PanToHundredths(pan));
    voice->m_pBuffer->SetVolume(VolumeToHundredths(volume, 5000.0f));
    voice->Start(loop);
    return index;
}

void CAudioStatic::Pause(int voice) {
    if (voice != -1) return;
    for (int index : m_Active) {
        // Voices that already ended are skipped, so that Resume does not start them again.
        if (m_Voices[index]->IsPlaying()) m_Voices[index]->Halt(true);
    }
}

void CAudioStatic::Stop(int voice) {
    if (voice != -1) return;
    // A copy, because Release erases from m_Active. With {0, 2, 3} active, 0 and 2 are released
    // and 3 is only halted, as the size is then 1.
    const std::vector<int> active = m_Active;
    for (int index : active) {
        m_Voices[index]->Halt(false);
        if (m_Active.size() > 1) Release(index);
    }
}

void CAudioStatic::Resume(int voice) {
    if (voice != -1) return;
    for (int index : m_Active) {
        if (m_Voices[index]->m_bPaused) m_Voices[index]->Continue();
    }
}

void CAudioStatic::SetVolume(float volume, int voice) {
    if (voice != -1) return;
    for (int index : m_Active) m_Voices[index]->m_pBuffer->SetVolume(VolumeToHundredths(volume, 5000.0f));
}

void CAudioStatic::SetPan(float pan, int voice) {
    if (voice != -1) return;
    for (int index : m_Active) m_Voices[index]->m_pBuffer->SetPan(PanToHundredths(pan));
}

void CAudioStatic::CollectWaitHandles(std::vector<WaitEntry>* entries) {
    // Voices that ended while nobody waited for them (two ends in one wake, or during a refill)
    // are taken back here, on every pass, instead of staying busy until the next Stop.
    const std::vector<int> active = m_Active;
    for (int index : active) ReclaimIfIdle(index);
    for (int index : m_Active) {
        StaticVoice* voice = m_Voices[index];
        if (!voice->m_bLoop && voice->IsPlaying()) {
            entries->push_back({this, voice->m_hEvent, static_cast<uint32_t>(index), 0});
        }
    }
}

void CAudioStatic::OnHandleSignalled(const WaitEntry* entry) {
    if (entry->m_nVoice >= m_Voices.size()) return;
    // The event is also set by a Stop; a voice that plays again since must keep playing.
    ReclaimIfIdle(static_cast<int>(entry->m_nVoice));
}

HRESULT CAudioStatic::GetMemoryUsage(DWORD* software, DWORD* hardware) {
    if (m_Active.empty()) return E_FAIL;
    for (int index : m_Active) {
        // GetCaps needs dwSize filled in. Sizes are added to the caller's totals, and each
        // duplicate counts in full: 3 active voices of a 100000-byte buffer add 300000.
        DSBCAPS caps{sizeof(DSBCAPS), 0, 0, 0, 0};
        const HRESULT hr = m_Voices[index]->m_pBuffer->GetCaps(&caps);
        if (FAILED(hr)) return hr;
        if (caps.dwFlags & DSBCAPS_LOCHARDWARE) {
            *hardware += caps.dwBufferBytes;
        } else if (caps.dwFlags & DSBCAPS_LOCSOFTWARE) {
            *software += caps.dwBufferBytes;
        }
    }
    return S_OK;
}
