// File mappings over mmap. A mapping keeps its file open after the file handle is closed,
// and a view keeps working after the mapping handle is closed, as on Windows. While a
// mapping of a file exists the file cannot be cut below the mapped size (the Windows rule;
// here it also keeps views from faulting on pages that no longer exist). View offsets need
// not be multiples of the allocation granularity.
#pragma once

#include "platform/win32/FileApi.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

#ifndef ERROR_INVALID_ADDRESS
#define ERROR_INVALID_ADDRESS 487L
#endif
#ifndef ERROR_FILE_INVALID
#define ERROR_FILE_INVALID 1006L
#endif
#ifndef ERROR_USER_MAPPED_FILE
#define ERROR_USER_MAPPED_FILE 1224L
#endif

#define PAGE_NOACCESS 0x01u
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_WRITECOPY 0x08u
#define PAGE_EXECUTE_READ 0x20u
#define PAGE_EXECUTE_READWRITE 0x40u
#define SEC_COMMIT 0x08000000u

#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

// INVALID_HANDLE_VALUE as the file gives memory of the given (non-zero) size. A name
// already in use in this process gives another handle to that mapping and
// ERROR_ALREADY_EXISTS.
HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCSTR name);
LPVOID MapViewOfFile(HANDLE fileMappingObject, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap);
BOOL UnmapViewOfFile(LPCVOID baseAddress);
BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush);
