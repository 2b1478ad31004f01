/*
 * Ends the program when no sound device opens; otherwise hands effects to the platform's audio,
 * noting the latest file and a count.
 */
#include "sound/SoundModule.h"

#include "base/ExitStatus.h"
#include "base/Numeric.h"

namespace kelvo {

void SoundModule::InitSound() {
    if (!platform_.audio.Open()) {
        platform_.messageBox.ShowOk("Kelvo", std::string(kNoDeviceMessage) + "\n" + kNoSoundHint);
        const std::string why = platform_.audio.OpenError();
        throw EndProgram(kExitFailed,
                         "cannot open a sound device" + (why.empty() ? std::string() : ": " + why) +
                             " (--no-sound plays without one)",
                         true);
    }
}

void SoundModule::PlaySound(const std::string& file, bool looping) {
    sSoundFile = file;
    // Counted before Play, so an effect that throws there is still included.
    lBufferCount = Lng(lBufferCount) + 1;
    platform_.audio.Play(sSoundFile, looping);
}

}  // namespace kelvo
