// Course files as bytes for the document's tests: reading and writing them, the sample header
// in each version's form, and a course stored from objects of its own.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "editor/doc/CourseFile.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/testsupport/ArchiveBytes.h"

namespace coursefile {

using Bytes = std::vector<unsigned char>;

inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void Append(Bytes& bytes, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  bytes.insert(bytes.end(), p, p + size);
}
template <typename T>
inline void AppendValue(Bytes& bytes, T value) {
  Append(bytes, &value, sizeof value);
}
inline void AppendString(Bytes& bytes, const std::string& text) {
  bytes.push_back(static_cast<unsigned char>(text.size()));
  Append(bytes, text.data(), text.size());
}

constexpr GUID kCourse = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
constexpr GUID kPanorama = {0x11121314, 0x1516, 0x1718, {0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20}};

// The header as a file of that version holds it: the signature form, or a float version.
inline Bytes HeaderBytes(float version, const std::string& product = kCourseFileProduct) {
  Bytes bytes;
  if (version == 0.0f) {
    Append(bytes, "QLVR", 4);
    AppendValue<int>(bytes, 1);
  } else {
    AppendValue<float>(bytes, version);
  }
  AppendString(bytes, product);
  AppendValue(bytes, kCourse);
  AppendValue<int>(bytes, 36000);
  AppendValue<int>(bytes, 43200);
  AppendValue<int>(bytes, 7);
  AppendValue(bytes, kPanorama);
  AppendValue<WORD>(bytes, 3);
  AppendString(bytes, "Bay");
  AppendString(bytes, "By the sea");
  return bytes;
}

inline CourseFileHeader SampleHeader() {
  CourseFileHeader header;
  header.guid = kCourse;
  header.width = 36000;
  header.length = 43200;
  header.reserved = 7;
  header.panoramaLibrary = kPanorama;
  header.panoramaIndex = 3;
  header.name = "Bay";
  header.description = "By the sea";
  return header;
}

inline Bytes Stored(const std::function<void(CArchive&)>& store) { return ArchiveBytes(store); }

// A course file of an empty course with the sample header.
inline Bytes EmptyCourse() {
  CourseFileObjects objects;
  CourseFileBody body = objects.Body();
  return Stored([&](CArchive& ar) {
    WriteCourseFileStart(ar, SampleHeader());
    SerializeCourseBody(ar, body);
  });
}

}  // namespace coursefile
