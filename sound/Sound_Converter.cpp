/*
 * Encodes a WAV file opened through SoundData into an Ogg Vorbis file at a given VBR quality.
 * ConvertWavToOggFile checks the channel mask and data size, writes the three Vorbis header
 * packets flushed onto their own pages, and then reads PCM frames block by block. ReadWavAsFloat
 * converts each sample width to floats and reorders channels for certain masks, and feeds them to
 * the encoder, whose packets are written as pages until the end-of-stream page. Each conversion
 * takes a serial number from a module counter. The result is false if a page write or the close
 * fails, or if fewer frames were encoded than the data size implies.
 */
#include "sound/Sound_Converter.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <vector>

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include "sound/Sound_SoundData.h"
#include "sound/Sound_SoundEngine.h"
#include "sound/Sound_File.h"

namespace Sound {

namespace
{
// Conversions are made on one thread at a time.
int nextSerialNumber = 3333;

bool WritePage(FILE* out, const ogg_page& page)
{
    // Both parts are written, and success requires that every byte of header and body went out.
    const size_t header = std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
    const size_t body = std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    return header + body == static_cast<size_t>(page.header_len + page.body_len);
}

float SampleToFloat(const unsigned char* p, unsigned bytesPerSample)
{
    switch (bytesPerSample)
    {
    case 1:
        // 8-bit samples are unsigned with 128 as zero: 0 becomes -1.0 and 255 becomes 0.9921875.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 2:
        // 16-bit little-endian signed: the bytes 0x00 0x80 give -32768, which is -1.0.
        return static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
    case 3:
    {
        int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Sign-extends the 24-bit value: 0xFFFFFF becomes -1, which gives -1/8388608.
        if (v & 0x800000)
            v -= 0x1000000;
        return static_cast<float>(v / 8388608.0);
    }
    case 4:
    {
        const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                           (static_cast<uint32_t>(p[2]) << 16) |
                           (static_cast<uint32_t>(p[3]) << 24);
        return static_cast<float>(static_cast<int32_t>(u) / 2147483648.0);
    }
    default:
        // Any other sample width produces silence.
        return 0.0f;
    }
}

// The input channel that feeds each Vorbis channel.
void ChannelOrder(uint32_t mask, unsigned channels, std::vector<unsigned>& order)
{
    order.resize(channels);
    for (unsigned i = 0; i < channels; ++i)
        order[i] = i;
    // Only these mask and count pairs are reordered: the second and third input channels swap, and
    // with six channels the last three also rotate. Any other pair keeps the input order.
    if (mask == 7 && channels == 3)
        order = {0, 2, 1};
    else if (mask == 55 && channels == 5)
        order = {0, 2, 1, 3, 4};
    else if (mask == 63 && channels == 6)
        order = {0, 2, 1, 4, 5, 3};
}
} // namespace

float OggQualityForPreset(unsigned preset)
{
    switch (preset)
    {
    // Presets 0 to 4 rise in quality; any other preset gets 0.4, the same as preset 2.
    case 0: return -0.1f;
    case 1: return 0.1f;
    case 2: return 0.4f;
    case 3: return 0.7f;
    case 4: return 1.0f;
    default: return 0.4f;
    }
}

int GetNextOggSerialNumber()
{
    // Returns the serial number the next conversion will use, without using it up.
    return nextSerialNumber;
}

bool SoundEngine::ConvertWavToOgg(const Core::String& wavName, const Core::String& oggName,
                                  unsigned preset)
{
    return ConvertWavToOggFile(wavName, oggName, OggQualityForPreset(preset));
}

int ReadWavAsFloat(SoundData& reader, float** planes, unsigned frames, unsigned position)
{
    FILE* file = reader.GetFile();
    const unsigned bytesPerSample = reader.GetBitsPerSample() / 8u;
    const unsigned channels = reader.GetChannels();
    const unsigned frameBytes = bytesPerSample * channels;
    if (!file || frameBytes == 0)
        return 0;
    // A partial frame at the end of the data is never counted.
    const unsigned totalFrames = reader.GetDataSize() / frameBytes;
    if (position >= totalFrames)
        return 0;
    // Nothing after the "data" chunk is encoded.
    const unsigned want = std::min(frames, totalFrames - position);
    // Reading continues from wherever the file was left. position only limits how many frames
    // remain.
    std::vector<unsigned char> bytes(static_cast<size_t>(want) * frameBytes);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    // A short read yields fewer frames, and a trailing partial frame is dropped.
    const unsigned count = static_cast<unsigned>(got / frameBytes);

    std::vector<unsigned> order;
    ChannelOrder(reader.GetChannelMask(), channels, order);
    for (unsigned f = 0; f < count; ++f)
    {
        const unsigned char* frame = bytes.data() + static_cast<size_t>(f) * frameBytes;
        for (unsigned c = 0; c < channels; ++c)
            planes[c][f] = SampleToFloat(frame + order[c] * bytesPerSample, bytesPerSample);
    }
    return static_cast<int>(count);
}

bool ConvertWavToOggFile(const Core::String& wavName, const Core::String& oggName, float quality)
{
    SoundData reader;
    if (reader.OpenForConversion(wavName) != SOUND_OK)
        return false;
    // A speaker mask naming another number of channels than the header
    // holds cannot be mapped onto the channels.
    const uint32_t mask = reader.GetChannelMask();
    // For format kind 2, a nonzero mask must have as many set bits as the header has channels:
    // mask 63 has six bits, so it needs six channels.
    if (reader.GetFormatKind() == 2 && mask != 0 &&
        std::bitset<32>(mask).count() != reader.GetChannels())
        return false;
    // A file cut short would be reported as converted in full.
    if (!reader.WavDataFitsFile())
        return false;

    FILE* out = OpenSoundFile(oggName, "wb");
    if (!out)
        return false;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, reader.GetChannels(), reader.GetSamplesPerSecond(),
                               quality) != 0)
    {
        vorbis_info_clear(&info);
        std::fclose(out);
        return false;
    }

    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    vorbis_comment comment;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    // The counter is post-incremented, so each conversion in the process gets a different serial
    // number.
    ogg_stream_init(&stream, nextSerialNumber++);
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "Q.V.R", "SuperQuill");

    ogg_packet identification;
    ogg_packet commentPacket;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);

    bool ok = true;
    ogg_page page;
    // The audio starts on a page of its own.
    while (ok && ogg_stream_flush(&stream, &page) != 0)
        ok = WritePage(out, page);

    const unsigned channels = reader.GetChannels();
    const unsigned bytesPerSample = reader.GetBitsPerSample() / 8u;
    // About one second of frames per read. The +1 keeps the count above zero when the byte rate is
    // smaller than one frame.
    const unsigned framesPerRead = reader.GetAverageBytesPerSecond() / (bytesPerSample * channels) + 1;
    const unsigned totalFrames = reader.GetDataSize() / (bytesPerSample * channels);
    unsigned position = 0;
    bool endOfStream = false;
    while (ok && !endOfStream)
    {
        float** planes = vorbis_analysis_buffer(&dsp, static_cast<int>(framesPerRead));
        const int got = ReadWavAsFloat(reader, planes, framesPerRead, position);
        position += static_cast<unsigned>(got);
        // When the input is exhausted, got is 0, and passing 0 tells libvorbis the input has ended
        // so it can finish the stream.
        vorbis_analysis_wrote(&dsp, got);

        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ok && !endOfStream && ogg_stream_pageout(&stream, &page) != 0)
                {
                    ok = WritePage(out, page);
                    // Writing stops at the end-of-stream page, so no page after it goes out.
                    if (ogg_page_eos(&page))
                        endOfStream = true;
                }
            }
        }
        // If the input has ended and no end-of-stream page has come out yet, the remaining pages
        // are flushed and the loop ends.
        if (ok && got == 0 && !endOfStream)
        {
            while (ok && ogg_stream_flush(&stream, &page) != 0)
                ok = WritePage(out, page);
            break;
        }
    }
    // A read that stopped early leaves the stream shorter than the file says.
    if (position != totalFrames)
        ok = false;

    // The encoder structures are released on every path once the headers have been produced,
    // whether or not the encoding succeeded.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // A failed fclose can mean buffered bytes never reached the file, so it fails the conversion.
    if (std::fclose(out) != 0)
        ok = false;
    return ok;
}

} // namespace Sound
