#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include "core/Core_String.h"

namespace Sound {

// Result codes of the sound readers.
enum SoundResult
{
    SOUND_OK = 0,
    SOUND_CANNOT_OPEN = -1,
    SOUND_FORMAT_ERROR = -2,
    SOUND_NOT_OPEN = -13,
    SOUND_VORBIS_DISABLED = -16
};

enum SoundKind
{
    SOUND_KIND_WAV = 0,
    SOUND_KIND_OGG = 1
};

// One sound: a WAV or Ogg Vorbis file described as PCM, either held whole in
// memory or kept open and read block by block, plus the OpenAL buffers that
// the engine fills for it.
class SoundData
{
public:
    SoundData();
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    // 0 for WAV, 1 for Ogg Vorbis by the last three letters of the name;
    // -1 for a name shorter than three characters, -2 for anything else.
    static int DetectKind(const Core::String& fileName);

    int Open(const Core::String& fileName);
    // Opens a WAV for conversion: PCM of 8, 16, 24 or 32 bits is accepted
    // even when OpenAL cannot play it, so no buffer format is chosen.
    int OpenForConversion(const Core::String& fileName);
    int LoadAll(const Core::String& fileName);
    int ReadBlock(int* bytesRead);
    int Rewind();
    int Seek(int offset);
    int Close();
    int ChooseFormat();
    // Sets the stream block size and makes the block buffer for ReadBlock.
    void PrepareStreamBlock(uint32_t bytes);

    const Core::String& GetFileName() const { return fileName; }
    double GetDuration() const { return duration; }

    int GetKind() const { return kind; }
    int GetFormatKind() const { return formatKind; }
    uint16_t GetChannels() const { return channels; }
    int32_t GetSamplesPerSecond() const { return samplesPerSecond; }
    uint32_t GetAverageBytesPerSecond() const { return averageBytesPerSecond; }
    uint16_t GetBlockAlign() const { return blockAlign; }
    uint16_t GetBitsPerSample() const { return bitsPerSample; }
    uint32_t GetChannelMask() const { return channelMask; }
    uint32_t GetDataSize() const { return dataSize; }
    uint32_t GetDataOffset() const { return dataOffset; }
    const unsigned char* GetPcmData() const { return pcmData.get(); }
    ALenum GetAlFormat() const { return alFormat; }
    const ALuint* GetBufferIds() const { return bufferIds.get(); }
    uint32_t GetBufferCount() const { return bufferCount; }
    uint32_t GetStreamBlockSize() const { return streamBlockSize; }
    float GetSplit() const { return split; }
    bool IsOpen() const { return file != nullptr || vorbisInfo != nullptr; }
    FILE* GetFile() const { return file; }
    // True when the open WAV file holds all the data its header claims.
    bool WavDataFitsFile() const;

private:
    friend class SoundEngine;
    friend class SoundVoice;

    int OpenFile(const Core::String& fileName, bool chooseFormat);
    int OpenWav(const Core::String& fileName, bool chooseFormat);
    int OpenVorbis(const Core::String& fileName);
    int ScanWavChunks();
    bool ValidateWavHeader() const;
    void ReadFormatChunk(const unsigned char* scratch);
    void ResetWave();
    void CloseVorbis();
    int LoadAllWav();
    int LoadAllVorbis();

    // Uploads whole frames of pcmData into one OpenAL buffer; false on an
    // OpenAL error.
    bool UploadBlock(ALuint buffer, const unsigned char* data, uint32_t bytes) const;
    bool MakeBuffers(uint32_t count);
    void DeleteBuffers();
    void AllocateBlock(uint32_t bytes);

    int kind = SOUND_KIND_WAV;

    int formatKind = 1;
    int16_t formatTag = 0;
    uint16_t channels = 0;
    int32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    int16_t extensionSize = 0;
    int16_t validBitsPerSample = 0;
    uint32_t channelMask = 0;
    unsigned char subFormat[16] = {};
    std::unique_ptr<unsigned char[]> pcmData;
    uint32_t dataSize = 0;
    double duration = 0.0;
    FILE* file = nullptr;
    uint32_t dataOffset = 0;

    OggVorbis_File vorbisFile{};
    vorbis_info* vorbisInfo = nullptr;

    Core::String fileName;
    ALenum alFormat = 0;
    std::unique_ptr<ALuint[]> bufferIds;
    uint32_t bufferCount = 0;
    uint32_t streamBlockSize = 0;
    float split = 0.0f;
};

// Decodes up to `length` bytes of 16-bit little-endian PCM; six-channel
// frames come out in WAV order. Returns the bytes written.
unsigned ReadVorbisPcm(OggVorbis_File* vorbisFile, unsigned char* buffer, unsigned length,
                       int channels);

// The process-wide switch for Ogg Vorbis reading. Enable returns false when
// reading was already enabled.
bool EnableVorbisReading();
void DisableVorbisReading();
bool IsVorbisReadingEnabled();

} // namespace Sound
