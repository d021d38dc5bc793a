/*
 * Renders tunes written as text into stereo music. Each public function fills in a Tune and passes
 * it to Render, which takes the length from the number of chords, mixes in the melody and the
 * accompaniment of the tune's style, then adds reverb and sets the peak. Melody and chords are
 * placed independently on the same clock, so their bars must agree in number and length. For loops
 * the wrap flag goes along to the mixing and the reverb.
 */
#include "tools/resgen/SoundMusic.h"

#include <sstream>
#include <string>
#include <vector>

#include "tools/resgen/SoundInstruments.h"
#include "tools/resgen/SoundReverb.h"

namespace resgen {
namespace sound {

namespace {

// The style picks the accompaniment. Shanty is written for bars of 8 eighths and SeaSong for 6;
// the other two take the bar length from the tune.
enum class Style { Shanty, SeaSong, Fanfare, Lament };

// A tune: each bar of melody is "note:eighths" tokens (note as in A4, F#5 or Bb3; "-" a rest),
// each bar has one chord ("Dm", "C", ...).
struct Tune {
    Style style;
    float eighth;  // seconds per eighth note
    // The eighths in each melody bar must add up to this, or the rest of the melody slips against
    // the chords.
    int eighthsPerBar;
    bool loop;
    std::vector<std::string> melody;
    std::vector<std::string> chords;
};

struct Note {
    int midi;  // -1: rest
    int eighths;
};

int PitchClass(char letter) {
    static const int classes[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Semitones above C. The letter must be a capital from A to G, as it indexes the table
    // directly.
    return classes[letter - 'A'];
}

std::vector<Note> ParseBar(const std::string& bar) {
    std::vector<Note> notes;
    std::istringstream in(bar);
    std::string token;
    while (in >> token) {
        const size_t colon = token.find(':');
        // The count after the colon is required: std::stoi throws when it finds no number.
        const int eighths = std::stoi(token.substr(colon + 1));
        // Rests stay in the list because their length still moves the melody on.
        if (token[0] == '-') {
            notes.push_back({-1, eighths});
            continue;
        }
        int pc = PitchClass(token[0]);
        size_t pos = 1;
        if (token[pos] == '#') ++pc, ++pos;
        if (token[pos] == 'b') --pc, ++pos;
        // C4 is 60, so F#5 is 12 * (5 + 1) + 6 = 78. The octave is a single digit.
        notes.push_back({12 * (token[pos] - '0' + 1) + pc, eighths});
    }
    return notes;
}

// Root (MIDI, octave 2) and the chord's three tones above it.
struct Chord {
    int root;
    int tones[3];
};

Chord ParseChord(const std::string& name) {
    // 36 is C2. Am gives root 45 and tones 45, 48, 52; Bb gives 46, 50, 53.
    int root = 36 + PitchClass(name[0]);
    size_t pos = 1;
    if (pos < name.size() && name[pos] == '#') ++root, ++pos;
    if (pos < name.size() && name[pos] == 'b') --root, ++pos;
    const bool minor = pos < name.size() && name[pos] == 'm';
    return {root, {root, root + (minor ? 3 : 4), root + 7}};
}

struct Mixer {
    Stereo out;
    bool wrap;
    void Add(const Mono& sound, float seconds, float gain, float pan) {  // pan 0 left .. 1 right
        const size_t at = Samples(seconds);
        // In the middle, pan 0.5, both sides get 0.707 of the gain; at either end one side gets
        // 1.414 and the other nothing.
        MixInto(out.left, sound, at, gain * (1 - pan) * 2 * 0.7071f, wrap);
        MixInto(out.right, sound, at, gain * pan * 2 * 0.7071f, wrap);
    }
};

void AddMelody(Mixer& mix, const Tune& tune, float brightness, float gain) {
    float at = 0;
    for (const std::string& bar : tune.melody) {
        for (const Note& note : ParseBar(bar)) {
            const float length = note.eighths * tune.eighth;
            // Holding for nine tenths of the length sets repeated notes apart, while the clock
            // below still moves on by the full length.
            if (note.midi >= 0) mix.Add(Reed(NoteFrequency(note.midi), length * 0.9f, brightness), at, gain, 0.56f);
            at += length;
        }
    }
}

void AddAccompaniment(Mixer& mix, const Tune& tune, SoundRandom& random) {
    // The kick has no random part, so one copy serves the whole tune; plucks, claps and shakers
    // are made anew for each stroke.
    const Mono kick = Kick();
    for (size_t b = 0; b < tune.chords.size(); ++b) {
        const Chord chord = ParseChord(tune.chords[b]);
        // Worked out from the bar number rather than summed, so rounding does not build up over
        // the tune.
        const float bar = b * tune.eighthsPerBar * tune.eighth;
        const float e = tune.eighth;
        switch (tune.style) {
        case Style::Shanty:
            // Oom-pah: bass on the beats, root and fifth; squeezebox chords and claps between.
            for (int beat = 0; beat < 4; ++beat) {
                // Odd beats take the fifth below the root: for Dm, root 38 and fifth 33, raised an
                // octave to 50 and 45 when plucked.
                const int bass = beat % 2 ? chord.root + 7 - 12 : chord.root;
                mix.Add(Pluck(random, NoteFrequency(bass + 12), 0.6f), bar + 2 * beat * e, 0.55f, 0.5f);
                if (beat % 2 == 0) mix.Add(kick, bar + 2 * beat * e, 0.7f, 0.5f);
                else mix.Add(Clap(random), bar + 2 * beat * e, 0.22f, 0.45f);
                for (int tone : chord.tones)
                    mix.Add(Reed(NoteFrequency(tone + 24), e * 0.6f, 0.3f), bar + (2 * beat + 1) * e, 0.09f, 0.35f);
            }
            for (int i = 0; i < 8; ++i) mix.Add(Shaker(random), bar + i * e, i % 2 ? 0.05f : 0.09f, 0.7f);
            break;
        case Style::SeaSong: {
            // Bass on the two dotted beats, a plucked arpeggio on every eighth, a soft drum.
            mix.Add(Pluck(random, NoteFrequency(chord.root + 12), 1.2f), bar, 0.5f, 0.5f);
            mix.Add(Pluck(random, NoteFrequency(chord.root + 19), 1.0f), bar + 3 * e, 0.4f, 0.5f);
            // Up the chord to the octave and back down: Am gives 69, 72, 76, 81, 76, 72.
            const int pattern[6] = {chord.tones[0] + 24, chord.tones[1] + 24, chord.tones[2] + 24,
                                    chord.tones[0] + 36, chord.tones[2] + 24, chord.tones[1] + 24};
            for (int i = 0; i < 6; ++i) mix.Add(Pluck(random, NoteFrequency(pattern[i]), 0.8f), bar + i * e, 0.16f, 0.7f);
            mix.Add(kick, bar, 0.35f, 0.5f);
            mix.Add(kick, bar + 3 * e, 0.2f, 0.5f);
            // The shaker fills the eighths between the two bass notes, which fall on 0 and 3.
            for (int i : {1, 2, 4, 5}) mix.Add(Shaker(random), bar + i * e, 0.04f, 0.3f);
            break;
        }
        case Style::Fanfare:
        case Style::Lament: {
            const float hold = tune.eighthsPerBar * e;
            // Both styles hold one chord through the bar; the fanfare has brighter reeds, a
            // shorter bass and a louder drum.
            const bool bright = tune.style == Style::Fanfare;
            for (int tone : chord.tones) mix.Add(Reed(NoteFrequency(tone + 12), hold * 0.95f, bright ? 0.6f : 0.2f), bar, 0.12f, 0.4f);
            mix.Add(Pluck(random, NoteFrequency(chord.root), bright ? 1.0f : 1.6f), bar, 0.6f, 0.5f);
            mix.Add(kick, bar, bright ? 0.7f : 0.5f, 0.5f);
            break;
        }
        }
    }
}

Stereo Render(const Tune& tune, uint32_t seed, float brightness) {
    SoundRandom random(seed);
    // The chords alone set the length; 16 bars of 8 eighths at 0.214 s make about 27.4 s.
    float seconds = tune.chords.size() * tune.eighthsPerBar * tune.eighth;
    if (!tune.loop) seconds += 1.2f;  // the last chord rings out
    Mixer mix{Stereo(Samples(seconds)), tune.loop};
    AddMelody(mix, tune, brightness, 0.45f);
    AddAccompaniment(mix, tune, random);
    AddReverb(mix.out, 0.35f, tune.loop);
    // Only a jingle is faded, after the reverb so that its tail fades too; in a loop a fade would
    // leave a dip at the join.
    if (!tune.loop) {
        FadeEnds(mix.out.left, 0.0f, 0.6f);
        FadeEnds(mix.out.right, 0.0f, 0.6f);
    }
    // Comes last, since overlapping notes and reverb change the peak.
    Normalize(mix.out, 0.84f);
    return mix.out;
}

}  // namespace

Stereo BattleMusic(uint32_t seed) {
    // 140 quarter notes a minute, two eighths to each, so an eighth lasts 0.214 s.
    Tune tune{Style::Shanty, 60.0f / 140 / 2, 8, true,
              {"A4:2 D5:1 D5:1 D5:2 E5:1 F5:1", "G5:2 F5:1 E5:1 D5:2 C5:2",
               "A4:2 C5:1 C5:1 C5:2 D5:1 E5:1", "F5:2 E5:1 D5:1 C5:2 A4:2",
               "A4:2 D5:1 D5:1 D5:2 E5:1 F5:1", "G5:2 A5:1 G5:1 F5:2 E5:1 D5:1",
               "C5:2 E5:1 G5:1 F5:2 E5:1 C5:1", "D5:6 -:2",
               "A5:3 A5:1 G5:2 F5:2", "G5:3 G5:1 F5:2 E5:2",
               "F5:2 E5:1 D5:1 C5:2 E5:2", "D5:2 F5:2 A5:4",
               "A5:3 A5:1 G5:2 F5:2", "G5:2 A5:1 G5:1 F5:2 E5:1 D5:1",
               "C5:2 E5:1 G5:1 F5:2 E5:1 C5:1", "D5:4 A4:2 C5:2"},
              {"Dm", "C", "Am", "F", "Dm", "C", "C", "Dm", "F", "C", "Dm", "Dm", "F", "C", "C", "Dm"}};
    return Render(tune, seed, 0.8f);
}

Stereo MenuMusic(uint32_t seed) {
    // 68 dotted beats a minute with three eighths in each: an eighth lasts 0.294 s and the loop
    // about 28.2 s.
    Tune tune{Style::SeaSong, 60.0f / 68 / 3, 6, true,
              {"E4:2 A4:1 A4:2 B4:1", "C5:2 B4:1 A4:2 E4:1", "G4:2 E4:1 D4:2 E4:1", "G4:3 E4:3",
               "E4:2 A4:1 A4:2 B4:1", "C5:2 D5:1 E5:2 C5:1", "B4:2 G4:1 E4:2 G4:1", "A4:6",
               "C5:2 C5:1 B4:2 A4:1", "G4:2 A4:1 B4:2 G4:1", "A4:2 G4:1 E4:2 D4:1", "E4:6",
               "C5:2 C5:1 B4:2 A4:1", "G4:2 A4:1 B4:2 D5:1", "C5:2 B4:1 A4:2 G4:1", "A4:4 G4:2"},
              {"Am", "Am", "G", "Em", "Am", "F", "G", "Am", "F", "G", "Am", "Em", "F", "G", "Am", "Am"}};
    return Render(tune, seed, 0.35f);
}

Stereo WinJingle(uint32_t seed) {
    // Four bars of two quarter notes at 132 a minute, about 3.6 s, plus the 1.2 s for ringing out.
    Tune tune{Style::Fanfare, 60.0f / 132 / 2, 4, false,
              {"A4:1 D5:1 F#5:1 A5:1", "D6:3 A5:1", "B5:2 C#6:2", "D6:4"},
              {"D", "D", "A", "D"}};
    return Render(tune, seed, 0.9f);
}

Stereo LoseJingle(uint32_t seed) {
    // An eighth lasts 0.3 s, so the four bars take 4.8 s and the whole jingle 6 s.
    Tune tune{Style::Lament, 60.0f / 100 / 2, 4, false,
              {"A4:2 G4:2", "F4:2 E4:2", "F4:1 E4:1 C#4:2", "D4:4"},
              {"Dm", "Bb", "A", "Dm"}};
    return Render(tune, seed, 0.25f);
}

}  // namespace sound
}  // namespace resgen
