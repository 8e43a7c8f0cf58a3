// Registry entries of installed courses and object libraries (one key per item, named by
// its GUID), the course defaults file beside a course, and the swap and statistics paths.
#pragma once

#include <string>

#include "base/utils/RegEntry.h"
#include "platform/win32/WinTypes.h"

struct ProfileNumberRule;

// The key of an item: the first of the places an item may be registered that exists.
class CourseRegEntry : public RegEntry {
 public:
  CourseRegEntry(const GUID& guid, const char* keyPath);
  ~CourseRegEntry() = default;
  CourseRegEntry(const CourseRegEntry& other) = default;
  CourseRegEntry& operator=(const CourseRegEntry& other) = default;

  const GUID& GetCourseGuid() const { return m_guid; }
  // Where the entry was found, for writing back to the same key.
  HKEY FoundRoot() const { return m_root; }
  const std::string& FoundPath() const { return m_path; }

 private:
  GUID m_guid;
  HKEY m_root = nullptr;
  std::string m_path;
};

class CourseInfoC {
 public:
  CourseInfoC() = default;
  virtual ~CourseInfoC() = default;
  CourseInfoC(const CourseInfoC&) = default;
  CourseInfoC& operator=(const CourseInfoC&) = default;

  virtual bool Init(CourseRegEntry& entry, const GUID& guid);
  virtual bool Init(const GUID& guid);

  const GUID& GetGuid() const { return m_guid; }
  const char* GetName() const { return m_name.c_str(); }
  const char* GetFileName() const { return m_fileName.c_str(); }
  const char* GetPictureFile() const { return m_picture.c_str(); }
  const char* GetFlagFile() const { return m_flag.c_str(); }
  const char* GetMusicFile() const { return m_music.c_str(); }
  const char* GetAVIFile() const { return m_avi.c_str(); }
  const char* GetTextFile() const { return m_text.c_str(); }
  const char* GetAudioPath() const { return m_audio.c_str(); }
  const char* GetCourseLogoPath() const { return m_logo.c_str(); }
  DWORD IsFullSwap() const { return m_fullSwap; }
  DWORD SwapSize() const { return m_swapSize; }
  bool InHouseCourse() const { return m_inHouse; }
  bool IsCompositeCourse() const { return m_composite; }
  void SetCompositeCourse(bool composite) { m_composite = composite; }

  // Store the value and write it (4 bytes, binary) to the course's entry.
  bool IsFullSwap(DWORD value);
  bool SwapSize(DWORD value);

  // The swap folder (created when missing); empty when neither setting exists.
  static char* GetSwapPath(char* buffer, size_t size);
  char* GetSwapFile(char* buffer, size_t size) const;
  static char* GetStatsFile(char* buffer, const GUID& guid, size_t size = MAX_PATH);

  // The course's defaults file: its file name with the extension replaced by "ini".
  std::string GetDefaultsFile() const;
  // The defaults file of a course or library file of that name.
  static std::string DefaultsFileOf(const std::string& fileName);
  bool IsPanLocked() const;
  int GetHolePanId(int hole) const;
  int GetPanRotation(int hole) const;
  float GetSkyDomeScaleX() const;
  float GetSkyDomeScaleZ() const;
  float GetSkyDomeYOffset() const;
  int GetDefaultSkydome() const;
  int GetDefaultGreenCond() const;
  int GetDefaultRoughLength() const;
  int GetDefaultWindSpeed() const;
  float GetTreeBoneScale() const;

 protected:
  bool ReadRequired(CourseRegEntry& entry, const char* name, std::string& out) const;
  void ReadOptional(CourseRegEntry& entry, const char* name, std::string& out) const;
  bool WriteDword(const char* name, DWORD value) const;
  int DefaultInt(const char* section, const char* key, int fallback) const;
  float DefaultFloat(const char* section, const char* key, const ProfileNumberRule& rule) const;

  GUID m_guid{};
  std::string m_name, m_fileName, m_picture, m_flag, m_music, m_avi, m_text, m_audio, m_logo;
  DWORD m_fullSwap = 0;
  DWORD m_swapSize = 0;
  bool m_composite = false;
  bool m_inHouse = false;
};

class LibraryInfoC : public CourseInfoC {
 public:
  bool Init(CourseRegEntry& entry, const GUID& guid) override;
  bool Init(const GUID& guid) override;
};

// Registry paths below HKEY_LOCAL_MACHINE (and HKEY_CURRENT_USER for courses).
extern const char kCoursesKeyPath[];
extern const char kLibrariesKeyPath[];
