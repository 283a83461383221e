// What each file of the module Zmedia gives the module's entry (ModuleEntry.cpp), which joins them
// into the door's MediaModule. Only the module includes this.
#pragma once

#include "media/MediaModule.h"

namespace zel::media::module {

std::vector<CodecEntry> installedCodecs();
MediaReader mediaReaderFor(std::string_view extension);

Result<Raster> filmFrame(const std::filesystem::path& path, double percent);
Result<std::string> pictureCodec(const std::filesystem::path& path);
Result<std::unique_ptr<FilmReader::State>> openFilm(const std::filesystem::path& path);
Result<std::unique_ptr<FilmWriter::State>> createFilm(const std::filesystem::path& path,
    const FilmEncoding& encoding, int width, int height, int soundRate, int soundChannels);
// A decoded frame (an AVFrame) added to a film that createFilm made, fitted to its size.
Status addFrame(FilmWriter::State& film, const void* frame);
Status convertFilm(const std::filesystem::path& source, const std::filesystem::path& target,
    const FilmEncoding& encoding, const std::function<bool(int percent)>& goOn);
Status forEachPicture(const std::filesystem::path& path,
    const std::function<Status(Raster picture, int percent)>& take);

std::string soundFormatOf(std::span<const uint8_t> head, std::span<const std::string_view> formats);
Result<std::unique_ptr<SoundReader::State>> openSound(
    const std::filesystem::path& path, int rate, int channels);
Result<std::unique_ptr<SoundReader::State>> openSound(
    ByteSource source, const std::string& format, int rate, int channels);
Result<std::unique_ptr<SoundWriter::State>> createSound(
    const std::filesystem::path& path, const SoundEncoding& encoding, int rate, int channels);
int nearestRate(const std::string& encoder, int rate);
Result<std::unique_ptr<SoxWriter::State>> createSox(
    const std::filesystem::path& path, const SoxEncoding& encoding, int rate, int channels);
Status decodeWithSox(
    const std::filesystem::path& source, const std::filesystem::path& wav, int rate);
Result<std::unique_ptr<AmrWriter::State>> createAmr(
    const std::filesystem::path& path, int rate, int channels);
Result<WaveFormat> getMediaAudioFormat(const std::filesystem::path& path);
Result<unsigned> getMediaDuration(const std::filesystem::path& path);

} // namespace zel::media::module
