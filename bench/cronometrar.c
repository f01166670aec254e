/* Times whole runs of two programs, taken in turn so that both meet the same noise, each run with
 * standard input from a file and output to /dev/null. Prints the median wall time of each, in
 * nanoseconds: "A B". Spawning from a small static program keeps our own cost out of the figures.
 *
 *     cronometrar ENTRADA VEZES PROGRAMA_A PROGRAMA_B */

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static long long agora(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long long correr(const char* programa, const char* entrada) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 0, entrada, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    char* argumentos[] = {(char*)programa, NULL};
    const long long inicio = agora();
    pid_t filho;
    int status;
    if (posix_spawn(&filho, programa, &acoes, NULL, argumentos, environ) != 0 || waitpid(filho, &status, 0) < 0 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "cronometrar: %s failed\n", programa);
        exit(2);
    }
    const long long fim = agora();
    posix_spawn_file_actions_destroy(&acoes);
    return fim - inicio;
}

static int comparar(const void* a, const void* b) {
    const long long x = *(const long long*)a, y = *(const long long*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    const int vezes = argc == 5 ? atoi(argv[2]) : 0;
    if (vezes < 1) {
        fputs("usage: cronometrar ENTRADA VEZES PROGRAMA_A PROGRAMA_B\n", stderr);
        return 2;
    }
    long long* a = malloc(sizeof *a * (size_t)vezes);
    long long* b = malloc(sizeof *b * (size_t)vezes);
    if (a == NULL || b == NULL) {
        return 2;
    }
    for (int i = 0; i < vezes; ++i) {
        a[i] = correr(argv[3], argv[1]);
        b[i] = correr(argv[4], argv[1]);
    }
    qsort(a, (size_t)vezes, sizeof *a, comparar);
    qsort(b, (size_t)vezes, sizeof *b, comparar);
    printf("%lld %lld\n", a[vezes / 2], b[vezes / 2]);
    free(a);
    free(b);
    return 0;
}
