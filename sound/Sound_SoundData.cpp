/*
 * Reads WAV and Ogg Vorbis files into one PCM description and serves their samples either all at
 * once or a block at a time. Each open resets all state, picks the reader by the name's last three
 * letters, parses the header into the wave fields and, unless opened for conversion, asks OpenAL
 * for a matching buffer format. LoadAll then decodes everything into pcmData and closes the file.
 * Streaming instead calls PrepareStreamBlock once, then ReadBlock repeatedly, with Seek or Rewind
 * to restart. A process-wide switch gates every Vorbis open, read and seek.
 */
#include "sound/Sound_SoundData.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "sound/Sound_File.h"

namespace Sound {

namespace
{
// Atomic so the switch can be flipped and read from different threads without a lock.
std::atomic<bool> vorbisReadingEnabled{false};

uint16_t Le16(const unsigned char* p)
{
    // Little-endian: bytes 0x34 then 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool TagIs(const unsigned char* p, const char* tag)
{
    // Compares four bytes ignoring case, so a chunk tagged "data" or "DATA" matches either way.
    for (int i = 0; i < 4; ++i)
        if (std::toupper(p[i]) != std::toupper(static_cast<unsigned char>(tag[i])))
            return false;
    return true;
}

// The PCM sub-format of an extensible header: 00000001-0000-0010-8000-00AA00389B71.
bool IsPcmSubFormat(const unsigned char* guid)
{
    static const unsigned char pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                          0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    return std::memcmp(guid, pcm, 16) == 0;
}

size_t VorbisRead(void* ptr, size_t size, size_t count, void* source)
{
    return std::fread(ptr, size, count, static_cast<FILE*>(source));
}

int VorbisSeek(void* source, ogg_int64_t offset, int whence)
{
    return fseeko(static_cast<FILE*>(source), static_cast<off_t>(offset), whence);
}

// ov_clear calls this with the FILE* given to ov_open_callbacks, so once a Vorbis open succeeds,
// CloseVorbis is what closes the file.
int VorbisClose(void* source)
{
    return std::fclose(static_cast<FILE*>(source));
}

long VorbisTell(void* source)
{
    return static_cast<long>(ftello(static_cast<FILE*>(source)));
}

// Vorbis 5.1 order (FL, C, FR, RL, RR, LFE) to WAV order (FL, FR, C, LFE, RL, RR).
void ReorderSixChannels(unsigned char* buffer, unsigned bytes)
{
    // Six 16-bit samples per frame. One frame traced: FL C FR RL RR LFE, swap 1 and 2 gives FL FR
    // C RL RR LFE, swap 3 and 5 gives FL FR C LFE RR RL, swap 4 and 5 gives FL FR C LFE RL RR. A
    // trailing partial frame is left as it is.
    const unsigned frameBytes = 12;
    for (unsigned at = 0; at + frameBytes <= bytes; at += frameBytes)
    {
        int16_t s[6];
        std::memcpy(s, buffer + at, frameBytes);
        std::swap(s[1], s[2]);
        std::swap(s[3], s[5]);
        std::swap(s[4], s[5]);
        std::memcpy(buffer + at, s, frameBytes);
    }
}
} // namespace

bool EnableVorbisReading()
{
    // exchange returns the old value, so only the call that turns the switch from off to on gets
    // true.
    return !vorbisReadingEnabled.exchange(true);
}

void DisableVorbisReading()
{
    vorbisReadingEnabled = false;
}

bool IsVorbisReadingEnabled()
{
    return vorbisReadingEnabled;
}

unsigned ReadVorbisPcm(OggVorbis_File* vorbisFile, unsigned char* buffer, unsigned length,
                       int channels)
{
    unsigned done = 0;
    int holes = 0;
    while (done < length)
    {
        int section = 0;
        // ov_read takes an int length, so a huge request is cut to INT_MAX per call.
        const int want = static_cast<int>(std::min<unsigned>(length - done, INT_MAX));
        // Asks for little-endian, 2-byte, signed samples; section is filled by the call but not
        // used.
        const long got =
            ov_read(vorbisFile, reinterpret_cast<char*>(buffer + done), want, 0, 2, 1, &section);
        // A hole is a gap in the page sequence; the decoder resumes after it.
        if (got == OV_HOLE && ++holes < 1024)
            continue;
        // Any other error, the 1024th hole, or 0 at end of stream ends the read with what was
        // gathered so far.
        if (got <= 0)
            break;
        done += static_cast<unsigned>(got);
    }
    // Reordering runs once on the whole result, on whole 12-byte frames only.
    if (channels == 6)
        ReorderSixChannels(buffer, done);
    return done;
}

SoundData::SoundData() = default;

SoundData::~SoundData()
{
    DeleteBuffers();
    CloseVorbis();
    ResetWave();
}

int SoundData::DetectKind(const Core::String& fileName)
{
    // Only the last three characters count and there is no dot check, so "music.WAV" and even
    // "xwav" are WAV; a two-character name gets SOUND_CANNOT_OPEN.
    if (fileName.size() < 3)
        return SOUND_CANNOT_OPEN;
    char ext[4] = {};
    for (int i = 0; i < 3; ++i)
        ext[i] = static_cast<char>(
            std::toupper(static_cast<unsigned char>(fileName[fileName.size() - 3 + i])));
    if (std::strcmp(ext, "WAV") == 0)
        return SOUND_KIND_WAV;
    if (std::strcmp(ext, "OGG") == 0)
        return SOUND_KIND_OGG;
    return SOUND_FORMAT_ERROR;
}

int SoundData::Open(const Core::String& name)
{
    return OpenFile(name, true);
}

int SoundData::OpenForConversion(const Core::String& name)
{
    if (DetectKind(name) == SOUND_KIND_OGG)
        return SOUND_FORMAT_ERROR;
    return OpenFile(name, false);
}

// Close and ResetWave both run so nothing of a previous file survives a failed open; kind keeps
// its old value when the name is rejected.
int SoundData::OpenFile(const Core::String& name, bool chooseFormat)
{
    Close();
    ResetWave();
    fileName.clear();
    alFormat = 0;

    const int detected = DetectKind(name);
    if (detected < 0)
        return detected;
    kind = detected;

    const int result = kind == SOUND_KIND_WAV ? OpenWav(name, chooseFormat) : OpenVorbis(name);
    // fileName is set only on success, so it stays empty after any failed open.
    if (result == SOUND_OK)
        fileName = name;
    return result;
}

int SoundData::OpenWav(const Core::String& name, bool chooseFormat)
{
    // The file stays open in `file` after success; every failure below goes through ResetWave,
    // which closes it.
    file = OpenSoundFile(name, "rb");
    if (!file)
        return SOUND_CANNOT_OPEN;

    // The 12-byte RIFF header: tag, total size (not checked) and the WAVE form type.
    unsigned char header[12];
    if (std::fread(header, 1, sizeof header, file) != sizeof header || !TagIs(header, "RIFF") ||
        !TagIs(header + 8, "WAVE"))
    {
        ResetWave();
        return SOUND_FORMAT_ERROR;
    }

    int result = ScanWavChunks();
    if (result == SOUND_OK && !ValidateWavHeader())
        result = SOUND_FORMAT_ERROR;
    // Scanning leaves the position past the last chunk, so it is moved back to the start of the
    // samples.
    if (result == SOUND_OK && fseeko(file, static_cast<off_t>(dataOffset), SEEK_SET) != 0)
        result = SOUND_FORMAT_ERROR;
    // Validation makes averageBytesPerSecond nonzero, so the division below is defined: 1,764,000
    // data bytes at 176,400 bytes per second give 10 seconds.
    if (result == SOUND_OK)
    {
        // Known only now: "data" may come before "fmt ".
        duration = static_cast<double>(dataSize) / averageBytesPerSecond;
        if (chooseFormat)
            result = ChooseFormat();
    }
    if (result != SOUND_OK)
        ResetWave();
    return result;
}

// Walks the chunks from just after the RIFF header until a header read fails, normally at end of
// file. A later "fmt " or "data" chunk replaces an earlier one's values.
int SoundData::ScanWavChunks()
{
    bool haveFormat = false;
    bool haveData = false;
    for (;;)
    {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk)
            break;
        const uint32_t size = Le32(chunk + 4);
        // Chunks are padded to even length: a 7-byte chunk is followed by 8 bytes before the next
        // header.
        const off_t skip = static_cast<off_t>(size) + (size & 1);

        // A format chunk over 44 bytes is skipped like any other, so a file whose only format
        // chunk is that large fails with SOUND_FORMAT_ERROR.
        if (TagIs(chunk, "fmt ") && size <= 44)
        {
            // Zero-filled so a short chunk leaves missing fields at zero: a 14-byte chunk gives 0
            // bits per sample, which validation then rejects.
            unsigned char scratch[44] = {};
            if (std::fread(scratch, 1, size, file) != size)
                return SOUND_FORMAT_ERROR;
            ReadFormatChunk(scratch);
            haveFormat = true;
            if ((size & 1) && fseeko(file, 1, SEEK_CUR) != 0)
                break;
            continue;
        }
        // The samples are not read here: their start and size are noted and the scan skips past
        // them.
        if (TagIs(chunk, "data"))
        {
            const off_t at = ftello(file);
            // dataOffset is 32-bit, so samples starting past 4 GiB are refused.
            if (at < 0 || at > static_cast<off_t>(UINT32_MAX))
                return SOUND_FORMAT_ERROR;
            dataSize = size;
            dataOffset = static_cast<uint32_t>(at);
            haveData = true;
        }
        // A failed seek ends the scan, keeping whatever was already found.
        if (fseeko(file, skip, SEEK_CUR) != 0)
            break;
    }
    return haveFormat && haveData ? SOUND_OK : SOUND_FORMAT_ERROR;
}

// Reads fields at fixed byte offsets: tag 0, channels 2, rate 4, bytes per second 8, block align
// 12, bits 14, extension size 16, and for tag 0xFFFE also valid bits 18, channel mask 20 and
// sub-format 24.
void SoundData::ReadFormatChunk(const unsigned char* scratch)
{
    const uint16_t tag = Le16(scratch);
    if (tag != 1 && tag != 0xFFFE)
    {
        // Unknown encodings describe nothing we can read.
        formatKind = 1;
        formatTag = static_cast<int16_t>(tag);
        // Zero channels make ValidateWavHeader fail.
        channels = 0;
        samplesPerSecond = 0;
        averageBytesPerSecond = 0;
        blockAlign = 0;
        bitsPerSample = 0;
        return;
    }
    formatTag = static_cast<int16_t>(tag);
    channels = Le16(scratch + 2);
    samplesPerSecond = static_cast<int32_t>(Le32(scratch + 4));
    averageBytesPerSecond = Le32(scratch + 8);
    blockAlign = Le16(scratch + 12);
    bitsPerSample = Le16(scratch + 14);
    extensionSize = static_cast<int16_t>(Le16(scratch + 16));
    if (tag == 1)
    {
        formatKind = 1;
        return;
    }
    // formatKind 2 marks the extensible header, whose sub-format must match PCM and whose channel
    // mask steers ChooseFormat.
    formatKind = 2;
    validBitsPerSample = static_cast<int16_t>(Le16(scratch + 18));
    channelMask = Le32(scratch + 20);
    std::memcpy(subFormat, scratch + 24, 16);
}

// A passing example: 2 channels of 16 bits need blockAlign 4, and at 44,100 Hz
// averageBytesPerSecond 176,400; any other pair is rejected.
bool SoundData::ValidateWavHeader() const
{
    if (channels == 0 || samplesPerSecond <= 0)
        return false;
    if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32)
        return false;
    if (blockAlign != channels * (bitsPerSample / 8))
        return false;
    // Widened to 64 bits so a large rate times blockAlign cannot wrap and match by accident.
    if (averageBytesPerSecond != static_cast<uint64_t>(samplesPerSecond) * blockAlign)
        return false;
    if (formatKind == 2 && !IsPcmSubFormat(subFormat))
        return false;
    return true;
}

int SoundData::OpenVorbis(const Core::String& name)
{
    // Checked first, so a disabled switch opens no file.
    if (!IsVorbisReadingEnabled())
        return SOUND_VORBIS_DISABLED;
    FILE* source = OpenSoundFile(name, "rb");
    if (!source)
        return SOUND_CANNOT_OPEN;

    const ov_callbacks callbacks = {VorbisRead, VorbisSeek, VorbisClose, VorbisTell};
    if (ov_open_callbacks(source, &vorbisFile, nullptr, 0, callbacks) < 0)
    {
        std::fclose(source);
        return SOUND_FORMAT_ERROR;
    }
    // -1 asks for the whole stream; its channel count and rate feed every field below.
    vorbis_info* info = ov_info(&vorbisFile, -1);
    if (!info)
    {
        ov_clear(&vorbisFile);
        return SOUND_FORMAT_ERROR;
    }
    vorbisInfo = info;

    int result = SOUND_OK;
    // A negative total is an error code from vorbisfile and is rejected below.
    const ogg_int64_t frames = ov_pcm_total(&vorbisFile, -1);
    // The bytes per second must fit their field: a rate that wraps it to 0
    // would have the whole-file read loop forever on empty pieces.
    if (info->channels <= 0 || info->channels > 255 || info->rate <= 0 || info->rate > INT_MAX ||
        static_cast<uint64_t>(info->channels) * 2 * static_cast<uint64_t>(info->rate) > UINT32_MAX ||
        frames < 0)
        result = SOUND_FORMAT_ERROR;
    if (result == SOUND_OK)
    {
        // Decoded output is always 16-bit, so the description is plain PCM with 2 bytes per
        // channel: stereo at 48,000 Hz gives blockAlign 4 and 192,000 bytes per second.
        formatKind = 1;
        channels = static_cast<uint16_t>(info->channels);
        samplesPerSecond = static_cast<int32_t>(info->rate);
        bitsPerSample = 16;
        blockAlign = static_cast<uint16_t>(channels * 2);
        averageBytesPerSecond = static_cast<uint32_t>(blockAlign) * samplesPerSecond;
        duration = ov_time_total(&vorbisFile, -1);
        // dataSize comes from the stream's frame count here; LoadAll replaces it with the bytes
        // actually decoded.
        if (static_cast<uint64_t>(frames) * blockAlign > UINT32_MAX)
            result = SOUND_FORMAT_ERROR;
        else
            dataSize = static_cast<uint32_t>(frames * blockAlign);
        dataOffset = 0;
    }
    // ChooseFormat needs IsOpen, which vorbisInfo already makes true, and runs only after the
    // stream is back at its start.
    if (result == SOUND_OK)
        result = Seek(0);
    if (result == SOUND_OK)
        result = ChooseFormat();
    if (result != SOUND_OK)
    {
        // CloseVorbis must come first: ResetWave closes only a WAV file.
        CloseVorbis();
        ResetWave();
    }
    return result;
}

int SoundData::LoadAll(const Core::String& name)
{
    int result = Open(name);
    if (result != SOUND_OK)
        return result;
    if (kind == SOUND_KIND_WAV)
        result = LoadAllWav();
    else if (kind == SOUND_KIND_OGG)
        result = LoadAllVorbis();
    else
        result = SOUND_FORMAT_ERROR;
    if (result != SOUND_OK)
        fileName.clear();
    return result;
}

// Example: samples at byte 44 claiming 1,000 bytes need a file of at least 1,044 bytes; a 900-byte
// file gives false.
bool SoundData::WavDataFitsFile() const
{
    if (!file)
        return false;
    struct stat info;
    if (fstat(fileno(file), &info) != 0)
        return false;
    return static_cast<uint64_t>(dataOffset) + dataSize <= static_cast<uint64_t>(info.st_size);
}

int SoundData::LoadAllWav()
{
    // Checked before allocating: the header alone may claim up to 4 GiB.
    if (!WavDataFitsFile())
    {
        ResetWave();
        return SOUND_FORMAT_ERROR;
    }
    AllocateBlock(dataSize);
    if (std::fread(pcmData.get(), 1, dataSize, file) != dataSize)
    {
        ResetWave();
        return SOUND_FORMAT_ERROR;
    }
    // The file closes but pcmData and the description stay; IsOpen is false from here.
    Close();
    return SOUND_OK;
}

int SoundData::LoadAllVorbis()
{
    if (!IsVorbisReadingEnabled())
    {
        CloseVorbis();
        ResetWave();
        return SOUND_VORBIS_DISABLED;
    }
    // A second of audio per piece, but the rate comes from the file: at most
    // 1 MiB of whole frames, so a huge rate cannot reserve gigabytes.
    const unsigned maxPiece = (1u << 20) / blockAlign * blockAlign;
    // Example: 44,100 Hz stereo gives 176,400 bytes a second against a cap of 1,048,576, so each
    // piece is 176,400 bytes. blockAlign is nonzero after any successful open.
    const unsigned piece = std::min<unsigned>(averageBytesPerSecond, maxPiece);
    std::vector<std::unique_ptr<unsigned char[]>> pieces;
    std::vector<unsigned> lengths;
    uint64_t total = 0;
    // Decodes piece after piece until one comes back short, which marks the end; that last short
    // piece is kept too.
    for (;;)
    {
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[piece]);
        const unsigned got = ReadVorbisPcm(&vorbisFile, buffer.get(), piece, channels);
        pieces.push_back(std::move(buffer));
        lengths.push_back(got);
        total += got;
        if (got < piece)
            break;
        // Stops once the sum passes 32 bits instead of decoding the rest of a stream that cannot
        // be held.
        if (total > UINT32_MAX)
            break;
    }
    if (total > UINT32_MAX)
    {
        CloseVorbis();
        ResetWave();
        return SOUND_FORMAT_ERROR;
    }
    // One allocation of the exact total, then the pieces are copied in order; they are freed when
    // the vector leaves scope.
    AllocateBlock(static_cast<uint32_t>(total));
    unsigned char* at = pcmData.get();
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        std::memcpy(at, pieces[i].get(), lengths[i]);
        at += lengths[i];
    }
    // The decoded byte count may differ from the frame count read at open.
    dataSize = static_cast<uint32_t>(total);
    Close();
    return SOUND_OK;
}

// Fills pcmData with the next block; *bytesRead gets the bytes read, which is 0 at end of data or
// when no block was prepared.
int SoundData::ReadBlock(int* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (!IsOpen())
        return SOUND_NOT_OPEN;
    if (!pcmData || streamBlockSize == 0)
        return SOUND_OK;

    unsigned got = 0;
    if (kind == SOUND_KIND_WAV && file)
    {
        const off_t at = ftello(file);
        const uint64_t end = static_cast<uint64_t>(dataOffset) + dataSize;
        uint64_t want = 0;
        // Reads stop at the end of the data chunk, so trailing chunks are never played: position
        // 1,000 with data ending at 1,044 and a 4,096-byte block reads 44 bytes.
        if (at >= 0 && static_cast<uint64_t>(at) < end)
            want = std::min<uint64_t>(streamBlockSize, end - static_cast<uint64_t>(at));
        got = static_cast<unsigned>(std::fread(pcmData.get(), 1, static_cast<size_t>(want), file));
    }
    else if (kind == SOUND_KIND_OGG && vorbisInfo)
    {
        if (!IsVorbisReadingEnabled())
            return SOUND_VORBIS_DISABLED;
        got = ReadVorbisPcm(&vorbisFile, pcmData.get(), streamBlockSize, channels);
    }
    else
    {
        return SOUND_FORMAT_ERROR;
    }
    if (bytesRead)
        *bytesRead = static_cast<int>(got);
    return SOUND_OK;
}

int SoundData::Rewind()
{
    return Seek(0);
}

// For WAV the offset counts bytes from the start of the samples; for Ogg it goes to ov_raw_seek,
// which takes a byte position in the compressed file.
int SoundData::Seek(int offset)
{
    if (!IsOpen())
        return SOUND_NOT_OPEN;
    if (kind == SOUND_KIND_WAV && file)
    {
        // Clears end-of-file and error flags left by earlier reads.
        std::clearerr(file);
        const off_t to = static_cast<off_t>(dataOffset) + offset;
        return to >= 0 && fseeko(file, to, SEEK_SET) == 0 ? SOUND_OK : SOUND_FORMAT_ERROR;
    }
    if (!IsVorbisReadingEnabled())
        return SOUND_VORBIS_DISABLED;
    if (kind == SOUND_KIND_OGG && vorbisInfo)
        return ov_raw_seek(&vorbisFile, offset) == 0 ? SOUND_OK : SOUND_FORMAT_ERROR;
    return SOUND_FORMAT_ERROR;
}

int SoundData::Close()
{
    if (file)
    {
        std::fclose(file);
        file = nullptr;
    }
    CloseVorbis();
    return SOUND_OK;
}

// vorbisInfo doubles as the mark that vorbisFile holds an open stream, so a second call does
// nothing.
void SoundData::CloseVorbis()
{
    if (vorbisInfo)
    {
        ov_clear(&vorbisFile);
        vorbisInfo = nullptr;
    }
}

// Returns every wave field to its new-object value and closes a WAV file; it leaves the Vorbis
// stream, buffers, fileName, kind and alFormat alone.
void SoundData::ResetWave()
{
    formatKind = 1;
    formatTag = 0;
    channels = 0;
    samplesPerSecond = 0;
    averageBytesPerSecond = 0;
    blockAlign = 0;
    bitsPerSample = 0;
    extensionSize = 0;
    validBitsPerSample = 0;
    channelMask = 0;
    std::memset(subFormat, 0, sizeof subFormat);
    pcmData.reset();
    dataSize = 0;
    duration = 0.0;
    if (file)
    {
        std::fclose(file);
        file = nullptr;
    }
    dataOffset = 0;
}

// Picks an OpenAL format name from channel count, sample depth and, for extensible headers, the
// exact channel mask, then asks OpenAL for its value. Only the listed combinations succeed: a
// 6-channel plain PCM WAV or any 24-bit WAV gets SOUND_FORMAT_ERROR.
int SoundData::ChooseFormat()
{
    if (!IsOpen())
        return SOUND_NOT_OPEN;
    const char* name = nullptr;
    if (kind == SOUND_KIND_OGG)
    {
        // Decoded Vorbis is always 16-bit, so only the channel count decides.
        switch (channels)
        {
        case 1: name = "AL_FORMAT_MONO16"; break;
        case 2: name = "AL_FORMAT_STEREO16"; break;
        case 4: name = "AL_FORMAT_QUAD16"; break;
        case 6: name = "AL_FORMAT_51CHN16"; break;
        default: break;
        }
    }
    else if (bitsPerSample == 8 || bitsPerSample == 16)
    {
        // Deeper samples would be played as 16-bit noise.
        const bool eight = bitsPerSample == 8;
        const bool sixteen = bitsPerSample == 16;
        if (formatKind == 1)
        {
            if (channels == 1)
                name = eight ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
            else if (channels == 2)
                name = eight ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
            else if (channels == 4 && sixteen)
                name = "AL_FORMAT_QUAD16";
        }
        else if (formatKind == 2)
        {
            // Each mask must match exactly; an extensible stereo file with any other mask fails.
            if (channels == 1 && channelMask == 4)
                name = eight ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
            else if (channels == 2 && channelMask == 3)
                name = eight ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
            else if (channels == 2 && channelMask == 48 && sixteen)
                name = "AL_FORMAT_REAR16";
            else if (channels == 4 && channelMask == 51 && sixteen)
                name = "AL_FORMAT_QUAD16";
            else if (channels == 6 && channelMask == 63 && sixteen)
                name = "AL_FORMAT_51CHN16";
            else if (channels == 7 && channelMask == 319 && sixteen)
                name = "AL_FORMAT_61CHN16";
            else if (channels == 8 && channelMask == 1599 && sixteen)
                name = "AL_FORMAT_71CHN16";
        }
    }
    if (!name)
        return SOUND_FORMAT_ERROR;
    // Looked up by name so extension formats need no compile-time constant; 0 and -1 are both
    // taken as a name the running OpenAL does not know.
    const ALenum value = alGetEnumValue(name);
    if (value == 0 || value == -1)
        return SOUND_FORMAT_ERROR;
    alFormat = value;
    return SOUND_OK;
}

void SoundData::PrepareStreamBlock(uint32_t bytes)
{
    streamBlockSize = bytes;
    AllocateBlock(bytes);
}

void SoundData::AllocateBlock(uint32_t bytes)
{
    // At least one byte, so a zero size still yields a buffer and pcmData is not null after this.
    pcmData.reset(new unsigned char[bytes > 0 ? bytes : 1]);
}

// Deletes any previous buffers first, and on failure none are kept. A count of 0 leaves the sound
// with no buffers and returns true.
bool SoundData::MakeBuffers(uint32_t count)
{
    DeleteBuffers();
    if (count == 0)
        return true;
    std::unique_ptr<ALuint[]> ids(new ALuint[count]());
    // Clears any earlier error so the check below sees only alGenBuffers.
    alGetError();
    alGenBuffers(static_cast<ALsizei>(count), ids.get());
    if (alGetError() != AL_NO_ERROR)
        return false;
    bufferIds = std::move(ids);
    bufferCount = count;
    return true;
}

void SoundData::DeleteBuffers()
{
    if (bufferCount > 0)
    {
        // Errors are cleared before and after, so a failed delete neither reports nor leaks into
        // the next check.
        alGetError();
        alDeleteBuffers(static_cast<ALsizei>(bufferCount), bufferIds.get());
        alGetError();
    }
    bufferIds.reset();
    bufferCount = 0;
}

bool SoundData::UploadBlock(ALuint buffer, const unsigned char* data, uint32_t bytes) const
{
    // OpenAL takes whole frames only; a trailing partial frame is dropped.
    if (blockAlign > 0)
        bytes -= bytes % blockAlign;
    alGetError();
    // Uses the format chosen by ChooseFormat; a sound opened for conversion still has alFormat 0.
    alBufferData(buffer, alFormat, data, static_cast<ALsizei>(bytes), samplesPerSecond);
    return alGetError() == AL_NO_ERROR;
}

} // namespace Sound
