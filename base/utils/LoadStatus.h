// A load-progress interface for long loads; a host implements it to show progress.
#pragma once

class LoadStatus {
 public:
  virtual ~LoadStatus() = default;
  virtual void SetRange(int low, int high) = 0;
  virtual void SetPosition(int position) = 0;
  // True when the user asked to stop.
  virtual bool IsCancelled() = 0;
};
