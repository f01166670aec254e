/* Runs a command on this process's standard streams and writes its peak resident memory, in KiB,
 * to standard error. Measuring from a small static program matters: a child's peak counts the
 * memory it had before exec, which a Python or shell parent would add to the figure. */

#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: medir COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    const pid_t filho = fork();
    if (filho == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage uso;
    if (filho < 0 || wait4(filho, &status, 0, &uso) < 0) {
        perror("medir");
        return 2;
    }
    fprintf(stderr, "%ld\n", uso.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
