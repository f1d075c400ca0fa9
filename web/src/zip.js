// The written files as a .zip that unpacks at the repository root: paths
// as the run gives them, each with its permission bits as a Unix archiver
// records them (the host system "Unix" and the mode in the high half of the
// external attributes), which unzip restores.
import { zipSync } from 'fflate';

const kUnixHost = 3;
const kRegularFile = 0o100000;

export function zipFiles(files, mtime = new Date()) {
  const entries = {};
  for (const file of files) {
    const attrs = (kRegularFile | (file.mode & 0o7777)) * 0x10000;
    entries[file.path] = [file.bytes, { os: kUnixHost, attrs, mtime }];
  }
  return zipSync(entries, { level: 6 });
}
