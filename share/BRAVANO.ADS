  Sysop: edit BRAVANO.ADS in the door's folder, and these two lines name the
  boards you tell your callers about, and how to reach them.
