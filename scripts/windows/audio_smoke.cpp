// SDL audio under Wine: opens a device, plays a generated tone through the callback for a
// quarter of a second and reports how much was asked for. With SDL_AUDIODRIVER=disk the
// samples land in SDL_DISKAUDIOFILE for the caller to compare. Built with -municode and its
// own wmain (SDL_MAIN_HANDLED), the other way to start an SDL program on Windows.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <atomic>
#include <cstdio>

namespace {
std::atomic<long> bytes_asked{0};
std::atomic<unsigned> next_sample{0};

// A sawtooth the caller can recompute: sample i is (i * 7) mod 65536 as a signed 16-bit value.
void SDLCALL fill(void*, Uint8* stream, int len) {
  auto* out = reinterpret_cast<Sint16*>(stream);
  for (int i = 0; i < len / 2; ++i) out[i] = static_cast<Sint16>(static_cast<Uint16>(next_sample++ * 7u));
  bytes_asked += len;
}
}  // namespace

int wmain(int, wchar_t**) {
  SDL_SetMainReady();
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::printf("FAILED SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("drivers:");
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) std::printf(" %s", SDL_GetAudioDriver(i));
  std::printf("\ncurrent driver %s\n", SDL_GetCurrentAudioDriver());
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16LSB;
  want.channels = 1;
  want.samples = 1024;
  want.callback = fill;
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!dev) {
    std::printf("FAILED SDL_OpenAudioDevice: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  std::printf("opened %d Hz, %d channel(s), format 0x%x\n", have.freq, have.channels, have.format);
  SDL_PauseAudioDevice(dev, 0);
  SDL_Delay(250);
  SDL_LockAudioDevice(dev);
  long asked = bytes_asked;
  SDL_UnlockAudioDevice(dev);
  SDL_CloseAudioDevice(dev);
  SDL_Quit();
  std::printf("callback asked for %ld bytes\n%s\n", asked, asked > 0 ? "ok" : "FAILED no callback");
  return asked > 0 ? 0 : 1;
}
